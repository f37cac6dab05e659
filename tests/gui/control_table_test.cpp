// The window's controls as built by the window, and the control view's
// answers for lists, geometry, menu, font and the speed field's colour.
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/qt_control_view.h"
#include "app/spin_buttons.h"
#include "app/status_line.h"
#include "app/presenter/window_presenter.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Tells by casts whether the built widget has the class its template kind calls for. Picture and
// Label share QLabel, and since QLabel derives from QFrame a label passes as Frame too. The two
// combo kinds are the same class and differ in whether the text can be edited. A null widget fails
// in every case, because the cast gives null.
bool HasKind(QWidget* w, ControlKind kind) {
    switch (kind) {
    case ControlKind::Picture: return qobject_cast<QLabel*>(w) != nullptr;
    case ControlKind::GroupBox: return qobject_cast<QGroupBox*>(w) != nullptr;
    case ControlKind::Label: return qobject_cast<QLabel*>(w) != nullptr;
    case ControlKind::Edit: return qobject_cast<QLineEdit*>(w) != nullptr;
    case ControlKind::Frame: return qobject_cast<QFrame*>(w) != nullptr;
    case ControlKind::DropList: {
        auto* c = qobject_cast<QComboBox*>(w);
        return c && !c->isEditable();
    }
    case ControlKind::DropCombo: {
        auto* c = qobject_cast<QComboBox*>(w);
        return c && c->isEditable();
    }
    case ControlKind::SpinButton: return qobject_cast<app::SpinButtons*>(w) != nullptr;
    case ControlKind::PushButton: return qobject_cast<QPushButton*>(w) != nullptr;
    case ControlKind::ProgressBar: return qobject_cast<QProgressBar*>(w) != nullptr;
    }
    // Reached when the value matches no case. The switch has no default, so a compiler can warn
    // when a new kind is added to the enumeration and forgotten here.
    return false;
}

}  // namespace

// Two set-ups are used. Tests of the view alone put a QtControlView on two plain widgets, with no
// session behind it. Tests in which the presenter, the menu or the window's layout takes part
// build the whole dialog through the rig.
class ControlTableTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlBuilt_data();
    void everyControlBuilt();
    void controlsSitWhereTheWindowDrawsThem_data();
    void controlsSitWhereTheWindowDrawsThem();
    void baseUnitsFollowTheTemplateFont();
    void listsKeepNoSelectionUntilChosen();
    void progressFillFollowsWidth();
    void menuCaptionsChecksAndPlainness();
    void moveWindowSetsOuterSize();
    void windowKeepsItsPlaceAcrossLayoutPasses();
    void oneTextFontInEveryLanguage_data();
    void oneTextFontInEveryLanguage();
    void speedFieldRedAboveGearingMax_data();
    void speedFieldRedAboveGearingMax();
    void spinClickMovesFieldAndMaximum();
};

// A row holds the index into the template and is named after the control id, so a failure shows
// the control at once. A control added to the template gets its row without a change here.
void ControlTableTest::everyControlBuilt_data() {
    QTest::addColumn<int>("index");
    int index = 0;
    for (const ControlSpec& spec : DialogTemplate())
        QTest::newRow(QByteArray::number(spec.id).constData()) << index++;
}

void ControlTableTest::everyControlBuilt() {
    QFETCH(int, index);
    const ControlSpec& spec = DialogTemplate()[std::size_t(index)];
    QWidget window;
    QWidget client(&window);
    // The view gets the outer window and the client area inside it. The widgets exist only after
    // BuildControls, so that call has to come before any lookup.
    app::QtControlView view(&window, &client);
    view.BuildControls();

    QWidget* w = view.Widget(spec.id);
    QVERIFY(w);
    // The object name is the id in decimal. Other tests find a control's id again by reading this
    // name as a number.
    QCOMPARE(w->objectName(), QString::number(spec.id));
    QVERIFY2(HasKind(w, spec.kind), "widget of the wrong kind");
    // The window is not shown in this test, yet controls marked visible must report true.
    // IsVisible thus has to answer for the control's own state and not for what is on the screen.
    QCOMPARE(view.IsVisible(spec.id), spec.visible);
    // A picture's caption is not text for the user, so the view must answer with an empty string
    // for it.
    QCOMPARE(view.Text(spec.id), spec.kind == ControlKind::Picture ? std::string() : std::string(spec.caption));
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QCOMPARE(edit->isReadOnly(), spec.readOnly);
        // Compared in both directions: a digits field must have a validator and another field must
        // have none.
        QCOMPARE(edit->validator() != nullptr, spec.digitsOnly);
        if (spec.digitsOnly) {
            // The validator refuses the "a" and the "-" one key at a time and the digits stay, so
            // "12a-3" leaves "123". A read-only field takes no keys and stays empty.
            QTest::keyClicks(edit, "12a-3");
            QCOMPARE(edit->text(), edit->isReadOnly() ? QString() : QString("123"));
        }
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        // In a dialog an autoDefault button can be pressed by Enter typed elsewhere. Both flags
        // have to be off, so that Enter in a field does not set off a command.
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
}

void ControlTableTest::controlsSitWhereTheWindowDrawsThem_data() {
    // The ids are cast to int because the column is declared as int, and QtTest checks the type of
    // the data put into a row.
    QTest::addColumn<int>("id");
    // The QRect serves just to carry four edges. Built from two points it gives the same numbers
    // back from right() and bottom(), so 104 and 54 are edges here and not the last unit inside.
    QTest::addColumn<QRect>("units");  // left, top, right, bottom in dialog units
    QTest::newRow("logo") << int(ids::kLogo) << QRect(QPoint(14, 20), QPoint(104, 54));
    QTest::newRow("status group") << int(ids::kStatusGroup) << QRect(QPoint(239, 6), QPoint(357, 54));
    QTest::newRow("brake list") << int(ids::kBrakeList) << QRect(QPoint(15, 107), QPoint(93, 122));
    // A control hidden at the start is placed like the others, so that showing it later needs no
    // move.
    QTest::newRow("hidden BEC list") << int(ids::kBecList) << QRect(QPoint(279, 138), QPoint(357, 153));
}

void ControlTableTest::controlsSitWhereTheWindowDrawsThem() {
    QFETCH(int, id);
    QFETCH(QRect, units);
    QWidget window;
    QWidget client(&window);
    app::QtControlView view(&window, &client);
    view.BuildControls();
    // Each edge maps on its own: a quarter of the base width, an eighth of the base height.
    const Size base = view.DialogBaseUnits();
    // Mapping the edges and not the width matters because the divisions round down. With a base
    // width of 7 the logo's left edge is 14 * 7 / 4 = 24 and its right edge 104 * 7 / 4 = 182,
    // which makes 158 pixels; 90 units mapped as a width would give 157. The - 1 is there because
    // QRect counts its right and bottom pixel as inside.
    const QRect pixels(QPoint(units.left() * base.width / 4, units.top() * base.height / 8),
                       QPoint(units.right() * base.width / 4 - 1, units.bottom() * base.height / 8 - 1));
    QCOMPARE(view.Widget(id)->geometry(), pixels);
    // The view's own Rect must describe the same pixels, compared by width and height so that the
    // two ways of counting the right edge do not get mixed up.
    const Rect r = view.ControlRect(id);
    QCOMPARE(QRect(r.left, r.top, r.Width(), r.Height()), pixels);
}

void ControlTableTest::baseUnitsFollowTheTemplateFont() {
    QWidget window;
    QWidget client(&window);
    app::QtControlView view(&window, &client);
    view.BuildControls();
    // The template's font, 12 points, as this screen draws it.
    QFont font(QString::fromUtf8("宋体"));
    // Set in points, so the pixel size follows the screen's resolution and the base units follow
    // with it. The metrics are taken for the client widget for the same reason.
    font.setPointSize(12);
    const QFontMetrics metrics(font, &client);
    const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The string has 52 letters, so letters / 26 is twice their average width, and adding 1 before
    // halving rounds it to the nearest pixel. A sum of 390 gives 15, then 16 / 2 = 8 for an
    // average of 7.5. The base height is the font's full height.
    QCOMPARE(view.DialogBaseUnits(), (Size{(letters / 26 + 1) / 2, metrics.height()}));
    // A caption in the text font fits the room the template gave it.
    view.ApplyTextFont(0);
    auto* label = qobject_cast<QLabel*>(view.Widget(ids::kStartAccLabel));
    // The text is put straight into the label, so the check does not depend on which caption the
    // session would choose.
    label->setText("2.Initial Acceleration");
    // The label's width comes from the template's font and the caption is drawn in the text font.
    // The two are set apart from each other, so a change to either one can make this fail.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

void ControlTableTest::listsKeepNoSelectionUntilChosen() {
    QWidget window;
    QWidget client(&window);
    app::QtControlView view(&window, &client);
    view.BuildControls();
    for (int id : {ids::kMotorTimingList, ids::kBattTypeList}) {
        view.ListClear(id);
        view.ListAppend(id, "b");
        // "a" is added after "b" so that a sorting list would show itself in the order.
        view.ListAppend(id, "a");
        QCOMPARE(view.ListCount(id), 2);
        QCOMPARE(view.ListItem(id, 0), std::string("b"));  // never sorted
        // A QComboBox makes its first item current as soon as it gets one. The view has to undo
        // that, or a list filled but not yet set would look as if its first value had been chosen.
        QCOMPARE(view.ListSelection(id), -1);
        view.ListSelect(id, 1);
        QCOMPARE(view.ListSelection(id), 1);
        QCOMPARE(view.Text(id), std::string("a"));
        view.ListSelect(id, 2);  // outside the items: no selection
        QCOMPARE(view.ListSelection(id), -1);
        // Asking for an item that does not exist gives an empty string, so a caller need not
        // compare with the count first.
        QCOMPARE(view.ListItem(id, 5), std::string());
        // Selects an item again before clearing, so that the checks after it show the selection
        // and the text going away with the items.
        view.ListSelect(id, 0);
        view.ListClear(id);
        QCOMPARE(view.ListCount(id), 0);
        QCOMPARE(view.ListSelection(id), -1);
        QCOMPARE(view.Text(id), std::string());
    }
}

void ControlTableTest::progressFillFollowsWidth() {
    QWidget window;
    QWidget client(&window);
    app::QtControlView view(&window, &client);
    view.BuildControls();
    auto* bar = qobject_cast<QProgressBar*>(view.Widget(ids::kProgressBar));
    const int width = bar->width();
    // The maximum equals the bar's width, so one step is one pixel. The order matters: -3 follows
    // a full bar, and QProgressBar ignores a value outside its range, so 0 appears only if the
    // view brings the value into range itself.
    const struct { int fill, expected; } cases[] = {{0, 0}, {width / 2, width / 2}, {width, width}, {width + 9, width}, {-3, 0}};
    for (const auto& c : cases) {
        view.SetProgressFill(ids::kProgressBar, c.fill);
        QCOMPARE(bar->maximum(), width);
        QCOMPARE(bar->value(), c.expected);
    }
}

void ControlTableTest::menuCaptionsChecksAndPlainness() {
    test::WorkFolder folder;
    test::DialogRig rig;
    app::QtControlView& view = rig.dialog->View();
    // The numbers are the position of the menu in the bar, the position among that menu's built
    // entries, and the command expected there. SetMenuCaption addresses an entry by the first two.
    const struct { int top, item, command; } entries[] = {
        {0, 0, ids::kCmdExportData}, {0, 1, ids::kCmdImportData}, {0, 2, ids::kCmdEnglish},
        {0, 3, ids::kCmdChinese},    {0, 4, ids::kCmdExit},       {1, 0, ids::kCmdRestore},
        {2, 0, ids::kCmdHelp},       {2, 1, ids::kCmdAbout},
    };
    for (const auto& e : entries) {
        // value() returns a null pointer for a position past the end, where operator[] would
        // assert. The next line then reports the missing entry.
        QAction* action = view.BuiltEntries(e.top).value(e.item);
        QVERIFY(action);
        QCOMPARE(action->data().toInt(), e.command);
        // The command id is part of the new caption, so a caption that landed on another entry
        // would be noticed.
        view.SetMenuCaption(e.top, e.item, "X" + std::to_string(e.command));
        QCOMPARE(action->text(), QString("X%1").arg(e.command));
        QVERIFY(view.IsMenuItemPlain(e.command));
    }
    // Entries added to the File menu go above Exit and take no caption meant
    // for a built one.
    QCOMPARE(view.TopMenu(0)->actions().back()->data().toInt(), ids::kCmdExit);
    // Shows that the File menu really has added entries; without them the check of the last entry
    // would say little about where they go.
    QVERIFY(view.TopMenu(0)->actions().size() > view.BuiltEntries(0).size());
    // An item of -1 stands for the menu itself, so the title in the bar changes and not an entry.
    view.SetMenuCaption(1, -1, "Bedienung");
    QCOMPARE(view.TopMenu(1)->title(), QString("Bedienung"));
    view.SetMenuChecked(ids::kCmdChinese, true);
    // Plain means neither checked nor disabled. These lines take the two conditions one at a time,
    // and an id that no entry has is not plain either.
    QVERIFY(!view.IsMenuItemPlain(ids::kCmdChinese));
    view.MenuAction(ids::kCmdAbout)->setEnabled(false);
    QVERIFY(!view.IsMenuItemPlain(ids::kCmdAbout));
    QVERIFY(!view.IsMenuItemPlain(12345));
    view.SetMenuCaption(1, 7, "nothing there");  // ignored, no crash
    view.SetMenuCaption(9, 0, "nothing there");
}

void ControlTableTest::moveWindowSetsOuterSize() {
    test::WorkFolder folder;
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    // Called after the window is exposed, since the frame around it is known only once the window
    // system has put it up. The size given is the outer one, with title bar and borders, and
    // WindowRect must return the same four numbers.
    rig.dialog->View().MoveWindow(40, 30, 615, 610);
    const Rect outer = rig.dialog->View().WindowRect();
    QCOMPARE(outer.Width(), 615);
    QCOMPARE(outer.Height(), 610);
    QCOMPARE(outer.left, 40);
    QCOMPARE(outer.top, 30);
}

void ControlTableTest::windowKeepsItsPlaceAcrossLayoutPasses() {
    sim::EscConfig turbo;
    // The kind is fixed before the rig is built, but the window cannot know it until ConnectEsc.
    // It therefore opens with the grid layout and changes to the turbo one on connecting.
    turbo.kind = 3;
    test::ConnectedWindow rig(turbo);
    app::QtControlView& view = rig.dialog->View();
    // Kept from before the connection, because both later passes are compared with this top edge.
    const Rect opened = view.WindowRect();
    QCOMPARE(QSize(opened.Width(), opened.Height()), test::LayoutOuterSize(view, PanelRows::Grid));
    // Centred as the template opens, at its size in the font's units; a
    // screen narrower than the window (the offscreen one) keeps its left edge.
    const int templateWidth = view.MapDialogRect(0, 0, kTemplateWidthUnits, kTemplateHeightUnits).width();
    // A screen of 800 and a template of 600 pixels give a left edge of 100. For a template of 900
    // the half difference is -50, and the maximum with 0 keeps the window at the screen's edge.
    QCOMPARE(opened.left, std::max(0, (view.ScreenSize().width - templateWidth) / 2));
    QVERIFY(rig.ConnectEsc());  // the turbo layout: taller, same top
    QCOMPARE(view.WindowRect().Height(), test::LayoutOuterSize(view, PanelRows::Turbo).height());
    QCOMPARE(view.WindowRect().top, opened.top);
    rig.dialog->GetSession().ApplyLanguage();  // one more pass
    QCOMPARE(view.WindowRect().top, opened.top);
}

// The rows share one expectation: the flag given to ApplyTextFont may not change the font, and a
// flag of 2 is no exception.
void ControlTableTest::oneTextFontInEveryLanguage_data() {
    QTest::addColumn<int>("flag");
    QTest::newRow("english") << 0;
    QTest::newRow("chinese") << 1;
    QTest::newRow("flag 2") << 2;
}

// One face per script at one weight and size, for the panel, the menu and
// its drop-downs, the toolbar and the status strip, whichever the language.
void ControlTableTest::oneTextFontInEveryLanguage() {
    QFETCH(int, flag);
    test::WorkFolder folder;
    test::DialogRig rig;
    app::QtControlView& view = rig.dialog->View();
    view.ApplyTextFont(std::uint8_t(flag));
    // Each face named as this system has it (Arial's or its substitute,
    // 宋体's or its), so that Qt takes it without a search of every face.
    const QStringList installed = QFontDatabase::families();
    // The order of the two families counts: Qt takes a character from the first family that has
    // it, so the Latin face stands before the Chinese one.
    const QStringList families = view.TextFont().families();
    QCOMPARE(families.size(), 2);
    for (const QString& family : families) QVERIFY2(installed.contains(family), qPrintable(family));
    // QFontInfo names the face really used. Resolving both sides lets the test pass on a system
    // that has a substitute in place of the named font.
    QCOMPARE(QFontInfo(QFont(families[0])).family(), QFontInfo(QFont("Arial")).family());
    QCOMPARE(QFontInfo(QFont(families[1])).family(), QFontInfo(QFont(QString::fromUtf8("宋体"))).family());
    std::vector<const QWidget*> widgets;
    // Controls of different classes are picked, among them a button, a group box, a list and a
    // label, since a font set on one class need not reach another.
    for (int id : {ids::kReadButton, ids::kStatusGroup, ids::kMotorTimingList, ids::kEscVersionField,
                   ids::kMotorTimingLabel})
        widgets.push_back(view.Widget(id));
    widgets.push_back(rig.dialog->Toolbar());
    widgets.push_back(rig.dialog->Menu());
    // The drop-downs are widgets of their own and need the font as well as the bar does.
    for (int top = 0; top < 3; ++top) widgets.push_back(view.TopMenu(top));
    widgets.push_back(rig.dialog->GetStatusLine());
    for (const QWidget* w : widgets) {
        const QFont font = w->font();
        QVERIFY2(font.families() == families, qPrintable(w->objectName() + ": " + font.families().join(",")));
        // 15 pixels at 96 dpi, scaled to the screen; the 48 rounds to the nearest pixel. At 120
        // dpi this is (1800 + 48) / 96 = 19, and at 144 dpi (2160 + 48) / 96 = 23.
        QCOMPARE(font.pixelSize(), (15 * w->logicalDpiY() + 48) / 96);
        QCOMPARE(int(font.weight()), int(QFont::Normal));
        QVERIFY(!font.bold());
    }
    // Latin letters come from Arial's face (or its substitute), Chinese ones
    // from a face that has them.
    const QFont font = view.Widget(ids::kReadButton)->font();
    QFont arial("Arial");
    QCOMPARE(QFontInfo(font).family(), QFontInfo(arial).family());
    QVERIFY(QFontMetrics(font).inFont(QChar(0x8BBE)));
}

// The rows stand around 4160, the maximum the rig starts with. Equal is still allowed, and an
// empty field has no number to warn about.
void ControlTableTest::speedFieldRedAboveGearingMax_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    QTest::newRow("above") << "4200" << true;
    QTest::newRow("equal") << "4160" << false;
    QTest::newRow("below") << "3328" << false;
    QTest::newRow("empty") << "" << false;
}

void ControlTableTest::speedFieldRedAboveGearingMax() {
    QFETCH(QString, text);
    QFETCH(bool, red);
    test::WorkFolder folder;
    test::DialogRig rig;
    // Makes sure of the maximum the rows were written for. If the starting positions change, the
    // test stops here and not at a colour that is hard to explain.
    QCOMPARE(rig.dialog->Presenter().Gearing().Max(), 4160);
    auto* field = qobject_cast<QLineEdit*>(rig.dialog->View().Widget(ids::kSpeedField));
    field->setText(text);  // the colour follows the edit at once
    // Comparing the two booleans lets one line serve both kinds of row: red where it is expected
    // and any other colour where it is not.
    QCOMPARE(field->palette().color(QPalette::Text) == QColor(255, 0, 0), red);
    // A repaint works the colour out afresh and must come to the same answer as the edit did.
    rig.dialog->View().RepaintControl(ids::kSpeedField);
    QCOMPARE(field->palette().color(QPalette::Text) == QColor(255, 0, 0), red);
}

void ControlTableTest::spinClickMovesFieldAndMaximum() {
    test::WorkFolder folder;
    test::DialogRig rig;
    app::QtControlView& view = rig.dialog->View();
    auto* field = qobject_cast<QLineEdit*>(view.Widget(ids::kSpeedField));
    field->setText("4200");
    QCOMPARE(field->palette().color(QPalette::Text), QColor(255, 0, 0));
    auto* kvSpin = qobject_cast<app::SpinButtons*>(view.Widget(ids::kKvSpin));
    QVERIFY(kvSpin);
    // One step up takes the KV value from 4000 to 4100, and the maximum grows in proportion: 4160
    // * 4100 / 4000 = 4264. click() returns after the connected handlers have run, so the results
    // can be read at once.
    kvSpin->UpButton()->click();
    QCOMPARE(view.Text(ids::kKvField), std::string("4100"));
    QCOMPARE(rig.dialog->Presenter().Gearing().Max(), 4264);
    // The speed is still 4200; only the maximum moved past it. The colour must therefore follow a
    // change of the maximum as well as an edit of the field.
    QVERIFY(field->palette().color(QPalette::Text) != QColor(255, 0, 0));
    // The step back brings the maximum to 4160 again, below 4200, so the red has to return without
    // the field being touched.
    kvSpin->DownButton()->click();
    QCOMPARE(view.Text(ids::kKvField), std::string("4000"));
    QCOMPARE(field->palette().color(QPalette::Text), QColor(255, 0, 0));
}

QTEST_MAIN(ControlTableTest)
#include "control_table_test.moc"
