// The panel's lists take only their items, and the fields that ignore typing
// look read-only while their spin buttons still step them.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/qt_control_view.h"
#include "app/spin_buttons.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

// Each test opens the full window against a simulated ESC, fetches widgets by control id and
// drives them with synthetic keys and clicks. The list test runs once for each kind from 1 to 5,
// because the connected kind decides which checks apply. The end-point test runs once per field
// and spin pair on an ESC_MULTI. In both, the ESC is connected before any widget is inspected.
class PanelFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void listsTakeOnlyTheirItems_data();
    void listsTakeOnlyTheirItems();
    void endPointFieldsLookReadOnly_data();
    void endPointFieldsLookReadOnly();
};

void PanelFieldsTest::listsTakeOnlyTheirItems_data() {
    QTest::addColumn<int>("kind");
    for (int kind = 1; kind <= 5; ++kind) QTest::addRow("kind %d", kind) << kind;
}

void PanelFieldsTest::listsTakeOnlyTheirItems() {
    QFETCH(int, kind);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = std::uint8_t(kind);
    test::DialogRig rig(esc);
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    for (const ControlSpec& spec : DialogTemplate()) {
        auto* combo = qobject_cast<QComboBox*>(rig.dialog->View().Widget(spec.id));
        // The cast gives null for a control that is not a combo box, so the template's labels,
        // fields and buttons are passed over.
        if (!combo) continue;
        QVERIFY2(!combo->isEditable(), qPrintable(QString::number(spec.id)));
    }
    if (kind != ESC_CAR && kind != ESC_CAR_TURBO) return;
    // Typing picks an item at most; no text of its own goes out as LiPo.
    auto* battery = qobject_cast<QComboBox*>(rig.dialog->View().Widget(ids::kBattTypeList));
    QVERIFY(battery->isVisible());
    battery->setFocus();
    QTest::keyClicks(battery, "Lead acid");
    // findText gives -1 for a text that is no entry, so this fails if the typed words became the
    // current text.
    QVERIFY(battery->findText(battery->currentText()) >= 0);
    QCOMPARE(battery->count(), 2);
}

void PanelFieldsTest::endPointFieldsLookReadOnly_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("spin");
    QTest::newRow("low end") << ids::kLowEndField << ids::kLowEndSpin;
    QTest::newRow("high end") << ids::kHighEndField << ids::kHighEndSpin;
}

void PanelFieldsTest::endPointFieldsLookReadOnly() {
    QFETCH(int, field);
    QFETCH(int, spin);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = ESC_MULTI;
    test::DialogRig rig(esc);
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    auto* edit = qobject_cast<QLineEdit*>(rig.dialog->View().Widget(field));
    QVERIFY(edit->isVisible());
    QVERIFY(edit->isReadOnly());
    // The window's background, not the white of a field that takes typing.
    QCOMPARE(edit->palette().color(QPalette::Base), rig.dialog->palette().color(QPalette::Window));
    // The speed field is the counterexample: without it, a style that painted every field in the
    // window's background would pass.
    auto* typing = qobject_cast<QLineEdit*>(rig.dialog->View().Widget(ids::kSpeedField));
    QVERIFY(typing->palette().color(QPalette::Base) != edit->palette().color(QPalette::Base));

    const QString before = edit->text();
    edit->setFocus();
    QTest::keyClicks(edit, "1500");
    QCOMPARE(edit->text(), before);
    auto* buttons = qobject_cast<app::SpinButtons*>(rig.dialog->View().Widget(spin));
    // The click must go in a direction that can still move the value, since a step against a limit
    // would leave the text unchanged. At 1000 or below, and from 1820 to 2019, it goes up;
    // elsewhere it goes down, so a high end of 2020 steps down.
    QTest::mouseClick(before.toInt() <= 1000 || (before.toInt() >= 1820 && before.toInt() < 2020)
                          ? buttons->UpButton()
                          : buttons->DownButton(),
                      Qt::LeftButton);
    QVERIFY(edit->text() != before);
}

QTEST_MAIN(PanelFieldsTest)
#include "panel_fields_test.moc"
