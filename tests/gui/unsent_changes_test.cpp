// Values changed on the panel and not sent are the user's: closing the
// window (close box, Esc, Exit in the menu and on the toolbar) asks first,
// No keeping the window and the values, and a language switch keeps them,
// asking only when the new texts have no item for one.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include "app/presenter/window_presenter.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "i18n/ini_file.h"
#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "params/param_table.h"
#include "protocol/session.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

constexpr std::size_t kBrakeByte = 3;  // the brake force in a car ESC's reply

// Looks before it ticks, so a session that already polls with its parameters loaded passes without
// the clock moving. After a silence or a new read paramsLoaded is false, and the wait lasts until
// the values are in again.
bool Polling(test::DialogRig& rig, int maxTicks = 300) {
    for (int tick = 0; tick < maxTicks; ++tick) {
        const EngineState& s = rig.dialog->GetSession().State();
        if (s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling) return true;
        rig.ExchangeTicks(1);
    }
    return false;
}

// The numbers are those of the rows in closingAsksFirst_data; one way of closing added there needs
// its case here.
void Close(test::DialogRig& rig, int how) {
    switch (how) {
    case 0: rig.dialog->close(); break;
    case 1: QTest::keyClick(rig.dialog.get(), Qt::Key_Escape); break;
    case 2: rig.dialog->View().MenuAction(ids::kCmdExit)->trigger(); break;
    default:
        // Toolbar entries carry their command number as data, which is how Exit is found without
        // relying on its place or caption.
        for (QAction* action : rig.dialog->Toolbar()->actions())
            if (action->data().toInt() == ids::kCmdExit) action->trigger();
        break;
    }
}

std::string LastMessage(test::DialogRig& rig) {
    const auto& messages = rig.dialog->Host().Messages();
    return messages.empty() ? std::string("(no message)") : messages.back().text;
}

// The first list of kind's parameters with room to change, and a position
// other than the ESC's.
const ParamSpec* ChangeableList(test::DialogRig& rig, std::uint8_t kind, int& other) {
    // Lists with fewer than two items are passed over, as they have no second position to choose.
    // From position 4 other becomes 0, from 0 it becomes 1; it is left untouched when no list is
    // found.
    for (const ParamSpec& spec : ParamTable(kind)) {
        const int count = rig.dialog->View().ListCount(ControlOf(spec.id));
        if (spec.form != ParamForm::List || count < 2) continue;
        other = rig.dialog->View().ListSelection(ControlOf(spec.id)) == 0 ? 1 : 0;
        return &spec;
    }
    return nullptr;
}

}  // namespace

// Each test makes its folder before its rig, so the window finds language.ini when it is built and
// is gone before the directory is removed. Connecting comes before any change, because a change
// counts as unsent only against values read from the ESC.
class UnsentChangesTest : public QObject {
    Q_OBJECT
private slots:
    void closingAsksFirst_data();
    void closingAsksFirst();
    void closingWithoutChangesAsksNothing();
    void languageSwitchKeepsUnsentValues_data();
    void languageSwitchKeepsUnsentValues();
    void languageSwitchAsksWhereAValueCannotBeKept_data();
    void languageSwitchAsksWhereAValueCannotBeKept();
    void readSettingAfterASwitchShowsTheEscsValues();
};

void UnsentChangesTest::closingAsksFirst_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("close box") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("Exit in the menu") << 2;
    QTest::newRow("Exit on the toolbar") << 3;
}

// One window is closed twice in the same way, first refused and then agreed to, so the second half
// also shows that a No does not use the question up.
void UnsentChangesTest::closingAsksFirst() {
    QFETCH(int, how);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);  // the ESC holds 4
    const std::string question = rig.dialog->GetSession().LanguageText("closeUnsentAsk");
    // Without this a missing text could match an empty message further down.
    QVERIFY(!question.empty());

    // No, as the default answer: the window and the value stay.
    const std::size_t shown = rig.dialog->Host().Messages().size();
    Close(rig, how);
    QCOMPARE(rig.dialog->Host().Messages().size(), shown + 1);
    QCOMPARE(LastMessage(rig), question);
    QVERIFY(rig.dialog->isVisible());
    QCOMPARE(rig.dialog->View().ListSelection(ids::kBrakeList), 2);
    // The link has to survive a No as well as the window does; the ticks that follow run the
    // exchange on after it.
    QVERIFY(rig.box.IsOpenByTool());
    rig.ExchangeTicks(3);

    // The question is asked inside Close, so its answer has to be set beforehand.
    rig.dialog->Host().SetNextAnswer(true);
    Close(rig, how);
    QVERIFY(!rig.dialog->isVisible());
    QVERIFY(!rig.box.IsOpenByTool());
    // Yes drops the change: closing must not send it to the ESC on the way out.
    QVERIFY(rig.box.EscState().paramWrites.empty());
}

void UnsentChangesTest::closingWithoutChangesAsksNothing() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    QVERIFY(rig.ConnectEsc());
    // Changed and changed back: the panel's bytes are those read.
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    // Position 4 is the ESC's own value again. What counts is the difference from the values read,
    // not that a list was touched.
    rig.dialog->View().ListSelect(ids::kBrakeList, 4);
    const std::size_t shown = rig.dialog->Host().Messages().size();
    QTest::keyClick(rig.dialog.get(), Qt::Key_Escape);
    QVERIFY(!rig.dialog->isVisible());
    QCOMPARE(rig.dialog->Host().Messages().size(), shown);
}

// Ten rows, five kinds each with the ESC present and gone. The ESC's presence decides whether the
// switch is followed by an exchange or the window has only its own values to go by.
void UnsentChangesTest::languageSwitchKeepsUnsentValues_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("escStays");  // false: the ESC is gone when the switch comes
    for (int kind : {1, 2, 3, 4, 5}) {
        QTest::newRow(qPrintable(QString("kind %1").arg(kind))) << kind << true;
        QTest::newRow(qPrintable(QString("kind %1, ESC gone").arg(kind))) << kind << false;
    }
}

// Changes one list and, where the kind has one, a typed field, then switches the language. Both
// must come through unchanged and still count as unsent; with the ESC present they are also sent,
// to show that the panel's values and the bytes written agree.
void UnsentChangesTest::languageSwitchKeepsUnsentValues() {
    QFETCH(int, kind);
    QFETCH(bool, escStays);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    sim::EscConfig esc;
    esc.kind = static_cast<std::uint8_t>(kind);
    test::DialogRig rig(esc);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    int position = -1;
    const ParamSpec* list = ChangeableList(rig, esc.kind, position);
    QVERIFY(list != nullptr);
    // Selected by position, and compared by position later, since the item texts differ between
    // the languages.
    view.ListSelect(ControlOf(list->id), position);
    // A field of the kind, changed as well.
    int field = 0;
    std::string typed;
    // A kind with neither form leaves field at 0, and the checks on it are skipped; with several
    // matches the last one in the table is used.
    for (const ParamSpec& spec : ParamTable(esc.kind)) {
        if (spec.form == ParamForm::Speed) field = ControlOf(spec.id), typed = "3500";
        if (spec.form == ParamForm::LowEnd) field = ControlOf(spec.id), typed = "1100";
    }
    if (field != 0) view.SetText(field, typed);
    // Makes sure there is something to lose, as the checks after the switch would otherwise prove
    // nothing.
    QVERIFY(rig.dialog->Presenter().HasUnsentChanges());
    if (!escStays) {
        rig.box.SetSilent(true);
        // Ends as soon as the session gives the ESC up. The check after it tells that apart from
        // running out of ticks.
        for (int i = 0; i < 100 && !rig.dialog->GetSession().State().escGone; ++i) rig.ExchangeTicks(1);
        QVERIFY(rig.dialog->GetSession().State().escGone);
    }

    const std::size_t shown = rig.dialog->Host().Messages().size();
    QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(rig.dialog->View().MenuAction(ids::kCmdChinese)->isChecked());
    QCOMPARE(rig.dialog->Host().Messages().size(), shown);  // nothing asked
    if (escStays) {
        QVERIFY(Polling(rig));
    } else {
        // With the ESC gone no fresh read is waited for; ten ticks give the window the chance to
        // overwrite the values, which it must not do.
        rig.ExchangeTicks(10);
    }
    QCOMPARE(view.ListSelection(ControlOf(list->id)), position);
    if (field != 0) QCOMPARE(view.Text(field), typed);
    QVERIFY(rig.dialog->Presenter().HasUnsentChanges());
    // The rest sends the values, which needs an ESC that answers.
    if (!escStays) return;

    // What is kept is what goes out.
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(Polling(rig));
    // One Send makes one write; the switch itself must not have added another.
    QCOMPARE(rig.box.EscState().paramWrites.size(), std::size_t(1));
    QCOMPARE(view.ListSelection(ControlOf(list->id)), position);
    // An empty list means the values read back equal those sent.
    QVERIFY(rig.dialog->GetSession().LastWriteCheck().Differing().empty());
}

// Three items mean positions 0 to 2, so 2 is the last that can be kept and 3 the first that
// cannot. Position 6 lies well past the end and is tried with both answers.
void UnsentChangesTest::languageSwitchAsksWhereAValueCannotBeKept_data() {
    QTest::addColumn<int>("position");  // of the brake list; the Chinese one has 3 items
    QTest::addColumn<bool>("yes");
    QTest::newRow("beyond the items, No: English stays") << 6 << false;
    QTest::newRow("beyond the items, Yes: switched") << 6 << true;
    QTest::newRow("just past the last item, No") << 3 << false;
    QTest::newRow("the last item: kept without a question") << 2 << false;
}

void UnsentChangesTest::languageSwitchAsksWhereAValueCannotBeKept() {
    QFETCH(int, position);
    QFETCH(bool, yes);
    // The 3 is the number of items written into the Chinese list below; the two have to change
    // together.
    const bool lost = position >= 3;
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    const std::string ini = QDir(folder.Path()).filePath("language.ini").toStdString();
    // Written before the window is made, so it is in place whenever the window reads its texts.
    // The English list keeps its 8 items.
    QVERIFY(ini::WriteString(ini, "chinese", "brakeitems", "12.5%|25%|37.5%"));
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    // The positions of the rows, 6, 3 and 2, all differ from this 4, so each of them is an unsent
    // change.
    QCOMPARE(rig.box.EscState().params[kBrakeByte], std::uint8_t(4));
    view.ListSelect(ids::kBrakeList, position);
    view.ListSelect(ids::kDragBrakeList, 1);  // one the Chinese list has
    // Taken before the switch: the question comes while the old language is still in use and names
    // the parameter by this label.
    const std::string label = view.Text(ids::kBrakeLabel);

    if (lost) rig.dialog->Host().SetNextAnswer(yes);
    const std::size_t shown = rig.dialog->Host().Messages().size();
    QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QCOMPARE(rig.dialog->Host().Messages().size(), shown + (lost ? 1 : 0));
    // Position 2 switches whatever the answer column says, as nothing is asked; 6 with No stays, 6
    // with Yes switches.
    const bool switched = !lost || yes;
    if (lost) {
        const std::string question = LastMessage(rig);
        // The question must name the parameter that would be lost, and the next check sees that it
        // leaves out the one that is kept.
        QVERIFY2(question.find(label) != std::string::npos, question.c_str());
        QVERIFY2(question.find(view.Text(ids::kDragBrakeLabel)) == std::string::npos, question.c_str());
    }
    QCOMPARE(view.MenuAction(ids::kCmdChinese)->isChecked(), switched);
    QVERIFY(Polling(rig));
    // The choice must reach the file too: 1 for Chinese, 0 for English. The default of -1 matches
    // neither, so a missing entry fails.
    QCOMPARE(ini::ReadInt(ini, "set", "lang_sel", -1), switched ? 1 : 0);
    QCOMPARE(view.ListSelection(ids::kDragBrakeList), 1);
    QCOMPARE(view.ListCount(ids::kBrakeList), switched ? 3 : 8);
    if (switched && lost) {
        // Position 6 does not exist among three items, so something else has to be selected after
        // a Yes.
        QVERIFY(view.ListSelection(ids::kBrakeList) != position);
    } else {
        QCOMPARE(view.ListSelection(ids::kBrakeList), position);
    }
    QVERIFY(rig.box.EscState().paramWrites.empty());
}

// The switch during a read after a silence: the same ESC answers and the
// panel keeps its values; a Read Setting afterwards shows the ESC's own.
void UnsentChangesTest::readSettingAfterASwitchShowsTheEscsValues() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    app::QtControlView& view = rig.dialog->View();
    view.ListSelect(ids::kBrakeList, 2);  // the ESC holds 4
    rig.box.SilentForPolls(10);
    // Waits for the silence to cost the session its parameters, which starts a new read. The mode
    // check then proves that the switch really falls into that read.
    for (int i = 0; i < 20 && rig.dialog->GetSession().State().paramsLoaded; ++i) rig.ExchangeTicks(1);
    QCOMPARE(rig.dialog->GetSession().Mode(), SessionMode::Reading);
    QVERIFY(rig.dialog->RunCommand(ids::kCmdChinese));
    QVERIFY(Polling(rig));
    // The read has ended with the ESC's 4, yet the panel still shows the user's 2.
    QCOMPARE(view.ListSelection(ids::kBrakeList), 2);
    // Read Setting is the user's own request for the ESC's values, so here the unsent 2 gives way
    // to 4.
    QVERIFY(rig.dialog->RunCommand(ids::kReadButton));
    QVERIFY(Polling(rig));
    rig.ExchangeTicks(3);
    QCOMPARE(view.ListSelection(ids::kBrakeList), 4);
    QVERIFY(!rig.dialog->Presenter().HasUnsentChanges());
}

QTEST_MAIN(UnsentChangesTest)
#include "unsent_changes_test.moc"
