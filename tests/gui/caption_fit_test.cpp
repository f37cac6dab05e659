// Every text of the window fits its control: each visible caption (labels,
// group titles, buttons) and each list item is measured with the control's
// own font against the room the style leaves it, for every ESC kind and
// both languages; every control lies inside the window and none covers
// another.  ctest runs this once per font resolution and scale factor
// (QT_FONT_DPI and QT_SCALE_FACTOR take effect when the application starts).
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <map>

#include "app/about_dlg.h"
#include "app/qt_control_view.h"
#include "app/spin_buttons.h"
#include "app/status_line.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

QString Describe(const QWidget* w) {
    QString name = w->objectName();
    if (name.isEmpty()) name = QString::fromUtf8(w->metaObject()->className());
    return name;
}

// Width a label's text takes: plain text by its font, rich text laid out.
int TextWidth(const QLabel* label) {
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        return int(std::ceil(doc.idealWidth()));
    }
    int widest = 0;
    for (const QString& line : label->text().split('\n'))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The widgets that count as controls of root: its children and the
// children of its group boxes, not the inner parts of composite widgets.
QList<QWidget*> Controls(QWidget* root) {
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(root)) continue;
        QWidget* parent = w->parentWidget();
        if (parent == root || qobject_cast<QGroupBox*>(parent)) controls.push_back(w);
    }
    return controls;
}

// Every caption or item that its control cuts, as "control: text (needs
// N px, has M px)".
QStringList Cuts(QWidget* root) {
    QStringList cuts;
    auto cut = [&](const QWidget* w, const QString& text, int needs, int has) {
        if (needs > has)
            cuts << QString("%1: \"%2\" needs %3 px, has %4 px").arg(Describe(w), text).arg(needs).arg(has);
    };
    for (QWidget* w : Controls(root)) {
        QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || label->wordWrap()) continue;
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                               -label->margin(), -label->margin());
            cut(label, label->text(), TextWidth(label), room.width());
            cut(label, label->text() + " (height)", label->fontMetrics().height(), room.height());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (button->text().isEmpty()) continue;
            const int text = button->fontMetrics().horizontalAdvance(button->text());
            int needs = text;
            if (qobject_cast<QPushButton*>(button)) {
                needs += 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) / 2 +
                              style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
            } else if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
                needs = button->sizeHint().width();
            }
            cut(button, button->text(), needs, button->width());
            cut(button, button->text() + " (height)", button->fontMetrics().height(), button->height());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            const int needs = group->fontMetrics().horizontalAdvance(group->title());
            // The title must lie inside the box, not only be as wide as its text.
            cut(group, group->title(), std::max(needs, title.right() + 1), group->width());
            cut(group, group->title() + " (title room)", needs, title.width());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(combo);
            option.editable = combo->isEditable();
            option.frame = combo->hasFrame();
            option.subControls = QStyle::SC_All;
            const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            // The style draws the item one pixel in from each side of the field.
            for (int i = 0; i < combo->count(); ++i)
                cut(combo, combo->itemText(i), combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 2,
                    field.width());
            cut(combo, "(height)", combo->fontMetrics().height(), field.height());
        }
    }
    return cuts;
}

QRect InRoot(const QWidget* w, const QWidget* root) {
    return QRect(w->mapTo(root, QPoint(0, 0)), w->size());
}

// Controls that reach outside root.
QStringList Outside(QWidget* root) {
    QStringList outside;
    for (QWidget* w : Controls(root)) {
        const QRect r = InRoot(w, root);
        if (!root->rect().contains(r))
            outside << QString("%1 at (%2,%3 %4x%5) outside %6x%7")
                           .arg(Describe(w)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                           .arg(root->width()).arg(root->height());
    }
    return outside;
}

// Pairs of controls of which one covers part of the other.  Group boxes
// frame others; a spin button stands over the right end of its own field.
QStringList Overlaps(QWidget* root) {
    std::map<int, int> buddyOf;
    for (const ControlSpec& spec : DialogTemplate())
        if (spec.buddy != 0) buddyOf[spec.id] = spec.buddy;
    auto idOf = [](const QWidget* w) {
        bool ok = false;
        const int id = w->objectName().toInt(&ok);
        return ok ? id : 0;
    };
    QList<QWidget*> solid;
    for (QWidget* w : Controls(root)) {
        if (qobject_cast<QGroupBox*>(w) || qobject_cast<QToolBar*>(w)) continue;
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;  // paints over, takes nothing
        solid.push_back(w);
    }
    QStringList overlaps;
    for (int i = 0; i < solid.size(); ++i) {
        for (int j = i + 1; j < solid.size(); ++j) {
            const int a = idOf(solid[i]), b = idOf(solid[j]);
            const auto ab = buddyOf.find(a), ba = buddyOf.find(b);
            if ((ab != buddyOf.end() && ab->second == b) || (ba != buddyOf.end() && ba->second == a)) continue;
            if (InRoot(solid[i], root).intersects(InRoot(solid[j], root)))
                overlaps << Describe(solid[i]) + " and " + Describe(solid[j]);
        }
    }
    return overlaps;
}

// A spin button must leave its field some room for the number.
QStringList HiddenNumbers(app::QtControlView& view) {
    QStringList hidden;
    for (const ControlSpec& spec : DialogTemplate()) {
        if (spec.buddy == 0 || !view.IsVisible(spec.id)) continue;
        auto* field = qobject_cast<QLineEdit*>(view.Widget(spec.buddy));
        if (!field || field->text().isEmpty()) continue;
        const int room = view.Widget(spec.id)->x() - field->x() - 4;  // frame and text margin
        const int needs = field->fontMetrics().horizontalAdvance(field->text());
        if (needs > room)
            hidden << QString("%1: \"%2\" needs %3 px, has %4 px").arg(spec.buddy).arg(field->text()).arg(needs).arg(room);
    }
    return hidden;
}

QString Report(const QStringList& found) { return found.join("\n"); }

}  // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT
private slots:
    void windowTextsFit_data();
    void windowTextsFit();
    void aboutBoxTextsFit_data();
    void aboutBoxTextsFit();
};

void CaptionFitTest::windowTextsFit_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("chinese");
    for (int kind = 0; kind <= 5; ++kind) {  // 0: no ESC connected yet
        for (bool chinese : {false, true}) {
            const QByteArray name = (kind == 0 ? QByteArray("no ESC") : "kind " + QByteArray::number(kind)) +
                                    (chinese ? " chinese" : " english");
            QTest::newRow(name.constData()) << kind << chinese;
        }
    }
}

void CaptionFitTest::windowTextsFit() {
    QFETCH(int, kind);
    QFETCH(bool, chinese);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind == 0 ? 2 : kind);
    test::DialogRig rig(esc);
    if (chinese) rig.dialog->RunCommand(ids::kCmdChinese);
    if (kind != 0) QVERIFY(rig.ConnectEsc());
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));

    // A window larger than the screen still shows its title bar and menu.
    const QRect frame = rig.dialog->frameGeometry();
    QVERIFY2(frame.left() >= 0 && frame.top() >= 0,
             qPrintable(QString("window at (%1,%2)").arg(frame.left()).arg(frame.top())));

    QWidget* client = rig.dialog->Client();
    // The client area is the window's whole inside between the menu and the
    // status strip, which runs along the bottom.
    const QWidget* strip = rig.dialog->GetStatusLine();
    QCOMPARE(client->geometry().bottom() + strip->height(), rig.dialog->rect().bottom());
    QCOMPARE(strip->geometry().bottom(), rig.dialog->rect().bottom());
    QCOMPARE(strip->width(), rig.dialog->width());
    QCOMPARE(client->width(), rig.dialog->width());
    const QStringList cuts = Cuts(client);
    QVERIFY2(cuts.isEmpty(), qPrintable(Report(cuts)));
    const QStringList outside = Outside(client);
    QVERIFY2(outside.isEmpty(), qPrintable(Report(outside)));
    const QStringList overlaps = Overlaps(client);
    QVERIFY2(overlaps.isEmpty(), qPrintable(Report(overlaps)));
    const QStringList hidden = HiddenNumbers(rig.dialog->View());
    QVERIFY2(hidden.isEmpty(), qPrintable(Report(hidden)));
    // The toolbar's buttons cover no control.
    const QToolBar* toolbar = rig.dialog->Toolbar();
    QRect buttons;
    for (QAction* action : toolbar->actions())
        if (const QWidget* b = toolbar->widgetForAction(action)) buttons |= InRoot(b, client);
    for (QWidget* w : Controls(client)) {
        if (w == toolbar) continue;
        QRect covered = InRoot(w, client);
        if (auto* group = qobject_cast<QGroupBox*>(w)) covered.setHeight(group->fontMetrics().height());
        QVERIFY2(!buttons.intersects(covered), qPrintable(Describe(w) + " under the toolbar"));
    }
}

void CaptionFitTest::aboutBoxTextsFit_data() {
    QTest::addColumn<bool>("chinese");
    QTest::newRow("english") << false;
    QTest::newRow("chinese") << true;
}

void CaptionFitTest::aboutBoxTextsFit() {
    QFETCH(bool, chinese);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    if (chinese) rig.dialog->RunCommand(ids::kCmdChinese);
    app::CAboutDlg about(rig.box, rig.dialog.get());
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QStringList cuts = Cuts(&about);
    QVERIFY2(cuts.isEmpty(), qPrintable(Report(cuts)));
    const QStringList outside = Outside(&about);
    QVERIFY2(outside.isEmpty(), qPrintable(Report(outside)));
    const QStringList overlaps = Overlaps(&about);
    QVERIFY2(overlaps.isEmpty(), qPrintable(Report(overlaps)));
}

QTEST_MAIN(CaptionFitTest)
#include "caption_fit_test.moc"
