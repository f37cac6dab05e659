// While a firmware update runs the window greys every command that would
// talk to the ESC, and closing it (close box, Esc, Exit) asks first; only a
// Yes stops the update, with the abandon frame.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "app/history_actions.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/gui_rig.h"
#include "tests/support/firmware_like.h"

using namespace quorvex;

namespace {

// A command can sit in a menu, on the toolbar and on a button at once. True means that no place
// found is greyed, so false needs just one greyed place, and a command found nowhere counts as
// enabled.
bool CommandEnabled(app::CQuorvexDlg& dialog, int command) {
    bool enabled = true;
    for (int top = 0; top < 3; ++top) {
        for (QAction* action : dialog.View().TopMenu(top)->actions())
            if (action->data().toInt() == command) enabled = enabled && action->isEnabled();
    }
    for (QAction* action : dialog.Toolbar()->actions())
        if (action->data().toInt() == command) enabled = enabled && action->isEnabled();
    // Not every command has a button; without one the menus and the toolbar decide.
    if (QWidget* button = dialog.View().Widget(command)) enabled = enabled && button->isEnabled();
    return enabled;
}

// Starts an update of a 3000-byte image and ticks until its bar shows.
bool StartUpdate(test::DialogRig& rig, const QString& folder) {
    const QString path = folder + "/image.hgm";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QByteArray::fromStdString(test::FirmwareLikeImage(3000)));
    // Closed before the command runs, so the whole image is on disk when it is read.
    file.close();
    rig.dialog->Host().SetNextFileName(path.toStdString());
    if (!rig.dialog->RunCommand(ids::kUpdateButton) || !rig.dialog->GetSession().UpdateUnderWay()) return false;
    // The update is under way before its bar is visible, so the ticks go on until the window shows
    // it.
    for (int i = 0; i < 200 && !rig.dialog->View().Widget(ids::kProgressBar)->isVisible(); ++i)
        rig.ExchangeTicks(1);
    // Asked again because the ticks above could also have ended the update; callers rely on it
    // still running.
    return rig.dialog->GetSession().UpdateUnderWay();
}

// The commands that need the ESC to themselves. Language and Exit are left out, as they stay
// enabled during an update.
const int kEscCommands[] = {ids::kReadButton, ids::kSendButton, ids::kUpdateButton, ids::kCmdRestore,
                            ids::kCmdExportData, ids::kCmdImportData};

}  // namespace

// The tests share one pattern: connect, bring the session into a state that refuses commands, and
// compare the window's entries with that state. StartUpdate supplies the update, and the ticks
// after it decide how far it gets.
class UpdateGuardTest : public QObject {
    Q_OBJECT
private slots:
    void commandsAreGreyedDuringAnUpdateOnly();
    void writeBacksAreGreyedWhereSendIs();
    void writeBacksAreGreyedWhileLoaderOnlyOrReading();
    void languageSwitchKeepsTheGreyedCommands_data();
    void languageSwitchKeepsTheGreyedCommands();
    void closingDuringAnUpdateAsksFirst_data();
    void closingDuringAnUpdateAsksFirst();
};

// Checks the same commands three times, before, during and after the update, so the greying is
// shown to come from the update and to end with it.
void UpdateGuardTest::commandsAreGreyedDuringAnUpdateOnly() {
    test::ConnectedWindow rig;
    rig.dialog->Host().SetAnswerAll(true);  // the offer to write the settings back: No
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    // The number of the command is the failure message, as one line checks them all.
    for (int id : kEscCommands) QVERIFY2(CommandEnabled(*rig.dialog, id), qPrintable(QString::number(id)));
    QVERIFY(StartUpdate(rig, rig.folder.Path()));
    for (int id : kEscCommands) QVERIFY2(!CommandEnabled(*rig.dialog, id), qPrintable(QString::number(id)));
    QVERIFY(CommandEnabled(*rig.dialog, ids::kCmdEnglish));
    QVERIFY(CommandEnabled(*rig.dialog, ids::kCmdExit));

    // A click on the greyed button does nothing; the update runs to its end.
    QTest::mouseClick(rig.dialog->View().Widget(ids::kReadButton), Qt::LeftButton);
    QVERIFY(rig.dialog->GetSession().UpdateUnderWay());
    // Waits first for the box to have the whole image, then for the session to have the parameters
    // loaded; only after both can the commands be expected back.
    for (int i = 0; i < 400 && !rig.box.EscState().updated; ++i) rig.ExchangeTicks(1);
    QVERIFY(rig.box.EscState().updated);
    for (int i = 0; i < 400 && !rig.dialog->GetSession().State().paramsLoaded; ++i) rig.ExchangeTicks(1);
    // A few ticks more for the window to follow the session before its entries are read.
    rig.ExchangeTicks(5);
    QCOMPARE(rig.dialog->GetSession().LastUpdateOutcome(), UpdateOutcome::Done);
    for (int id : kEscCommands) QVERIFY2(CommandEnabled(*rig.dialog, id), qPrintable(QString::number(id)));
}

// Undo and the history list write kept sets back: greyed wherever Send
// Setting is, an update above all, and refused there should one get through.
void UpdateGuardTest::writeBacksAreGreyedWhereSendIs() {
    // Goes through two refusing states, the read-back of a write and an update, and compares Undo
    // and the history entry with Send in each.
    test::ConnectedWindow rig;
    rig.dialog->Host().SetAnswerAll(true);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    app::HistoryActions& history = rig.dialog->History();
    // Only the history entry is checked at this point: Undo is expected once a write has been
    // made, further down.
    QVERIFY(history.HistoryAction()->isEnabled());
    // The ESC holds 4, so this gives Send something to write and Undo something to take back.
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    // The read-back: Send is refused, and so are both.
    QVERIFY(!CommandEnabled(*rig.dialog, ids::kSendButton));
    QVERIFY(!history.UndoAction()->isEnabled());
    QVERIFY(!history.HistoryAction()->isEnabled());
    // A serial of 0 means that no write has been checked yet; the loop ends with the first
    // finished check.
    for (int i = 0; i < 200 && rig.dialog->GetSession().LastWriteCheck().serial == 0; ++i) rig.ExchangeTicks(1);
    rig.ExchangeTicks(2);
    QVERIFY(CommandEnabled(*rig.dialog, ids::kSendButton));
    QVERIFY(history.UndoAction()->isEnabled());
    QVERIFY(history.HistoryAction()->isEnabled());

    QVERIFY(StartUpdate(rig, rig.folder.Path()));
    // Checked on every one of 20 ticks, so an entry enabled for just a moment while the update
    // moves from step to step would be caught.
    for (int tick = 0; tick < 20; ++tick) {
        QVERIFY(!CommandEnabled(*rig.dialog, ids::kSendButton));
        QVERIFY(!history.UndoAction()->isEnabled());
        QVERIFY(!history.HistoryAction()->isEnabled());
        rig.ExchangeTicks(1);
    }
    QVERIFY(rig.dialog->GetSession().UpdateUnderWay());
    // Noted before the two calls, so that a write slipping through shows as a higher count.
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    // Calls the session directly, past the greyed entries: the refusal has to hold there too, and
    // must neither end the update nor write.
    QCOMPARE(rig.dialog->GetSession().Undo(), CommandResult::NotNow);
    QCOMPARE(rig.dialog->GetSession().RestoreHistoryEntry(rig.dialog->GetSession().UndoPath()),
             CommandResult::NotNow);
    QVERIFY(rig.dialog->GetSession().UpdateUnderWay());
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
}

// An ESC holding only its loader and one being read take no write back either.
void UpdateGuardTest::writeBacksAreGreyedWhileLoaderOnlyOrReading() {
    // Three states follow on one window: reading, ready, loader only. The entry has to come back
    // in between, or the last check could pass on greying left over from the read.
    test::ConnectedWindow rig;
    rig.dialog->Host().SetAnswerAll(true);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    app::HistoryActions& history = rig.dialog->History();
    rig.box.SilentForPolls(10);  // read anew after the silence
    // Each loop stops on the first tick in the wanted mode, and the comparison after it fails when
    // the mode was not reached in time.
    for (int i = 0; i < 20 && rig.dialog->GetSession().Mode() != SessionMode::Reading; ++i) rig.ExchangeTicks(1);
    QCOMPARE(rig.dialog->GetSession().Mode(), SessionMode::Reading);
    QVERIFY(!CommandEnabled(*rig.dialog, ids::kSendButton));
    QVERIFY(!history.HistoryAction()->isEnabled());
    // The silence covers ten polls, so the return to Ready takes longer and gets the larger bound.
    for (int i = 0; i < 100 && rig.dialog->GetSession().Mode() != SessionMode::Ready; ++i) rig.ExchangeTicks(1);
    QVERIFY(history.HistoryAction()->isEnabled());
    // From here the box plays an ESC with nothing but its loader, which has no settings to take a
    // write.
    rig.box.SetEscLoaderOnly();
    for (int i = 0; i < 20 && rig.dialog->GetSession().Mode() != SessionMode::LoaderOnly; ++i) rig.ExchangeTicks(1);
    QCOMPARE(rig.dialog->GetSession().Mode(), SessionMode::LoaderOnly);
    QVERIFY(!CommandEnabled(*rig.dialog, ids::kSendButton));
    QVERIFY(!history.UndoAction()->isEnabled());
    QVERIFY(!history.HistoryAction()->isEnabled());
}

// The column is an int and QTest wants each value in exactly that type, hence the casts. English
// is the language the window opens in, so that row sets the same captions again.
void UpdateGuardTest::languageSwitchKeepsTheGreyedCommands_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Chinese") << int(ids::kCmdChinese);
    QTest::newRow("English") << int(ids::kCmdEnglish);
}

// New captions enable their entries, as a menu's text set anew does; the
// commands an update refuses are greyed again at once, though the session's
// state itself did not change.
void UpdateGuardTest::languageSwitchKeepsTheGreyedCommands() {
    QFETCH(int, command);
    test::ConnectedWindow rig;
    rig.dialog->Host().SetAnswerAll(true);
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    QVERIFY(StartUpdate(rig, rig.folder.Path()));
    QVERIFY(rig.dialog->RunCommand(command));
    // The switch must leave the update running; with another mode the entries would be enabled for
    // good reason.
    QCOMPARE(rig.dialog->GetSession().Mode(), SessionMode::Updating);
    // The counterpart of CommandEnabled: true as soon as one menu entry of the command is enabled.
    // Its negation therefore says that all of them are greyed, which a false from CommandEnabled
    // does not.
    auto anyEntryEnabled = [&](int id) {
        for (int top = 0; top < 3; ++top)
            for (QAction* action : rig.dialog->View().TopMenu(top)->actions())
                if (action->data().toInt() == id && action->isEnabled()) return true;
        return false;
    };
    // Checked before any tick, so the greying has to happen within the command itself and not with
    // the next exchange.
    for (int id : {ids::kCmdRestore, ids::kCmdExportData, ids::kCmdImportData})
        QVERIFY2(!anyEntryEnabled(id) && !CommandEnabled(*rig.dialog, id), qPrintable(QString::number(id)));
    // Then once more after three ticks, to see that the exchange does not enable them again.
    rig.ExchangeTicks(3);
    for (int id : {ids::kCmdRestore, ids::kCmdExportData, ids::kCmdImportData})
        QVERIFY2(!anyEntryEnabled(id), qPrintable(QString::number(id)));
}

void UpdateGuardTest::closingDuringAnUpdateAsksFirst_data() {
    QTest::addColumn<int>("how");  // 0 close box, 1 Esc, 2 Exit
    QTest::newRow("close box") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("Exit") << 2;
}

// Closes twice during one update. After No the update must carry on untouched; after Yes the box
// must have had the abandon frame, and the link be closed, by the time the close returns.
void UpdateGuardTest::closingDuringAnUpdateAsksFirst() {
    QFETCH(int, how);
    test::ConnectedWindow rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    rig.dialog->Host().SetAnswerAll(true);
    QVERIFY(rig.ConnectEsc());
    QVERIFY(StartUpdate(rig, rig.folder.Path()));
    // Counted once the update runs, so messages from starting it are left out of the total.
    const std::size_t shown = rig.dialog->Host().Messages().size();
    auto close = [&] {
        if (how == 0) rig.dialog->close();
        else if (how == 1) QTest::keyClick(rig.dialog.get(), Qt::Key_Escape);
        else rig.dialog->RunCommand(ids::kCmdExit);
    };

    // Set right before closing, as the answer is used up by the question that follows.
    rig.dialog->Host().SetNextAnswer(false);
    close();
    QVERIFY(rig.dialog->isVisible());
    QVERIFY(rig.dialog->GetSession().UpdateUnderWay());
    QVERIFY(!rig.box.EscState().abandoned);
    // Ticks on after the No: the update has to go on, not just still be marked as running.
    rig.ExchangeTicks(4);
    QVERIFY(rig.dialog->GetSession().UpdateUnderWay());

    rig.dialog->Host().SetNextAnswer(true);
    close();
    QVERIFY(!rig.dialog->isVisible());
    QVERIFY(rig.box.EscState().abandoned);
    // The session has to record the stop as abandoned, not as done or failed.
    QCOMPARE(rig.dialog->GetSession().LastUpdateOutcome(), UpdateOutcome::Abandoned);
    // The two questions, nothing else.
    QCOMPARE(rig.dialog->Host().Messages().size(), shown + 2);
    // The last message is the question itself, so no report or second question came after the Yes.
    QCOMPARE(rig.dialog->Host().Messages().back().text, rig.dialog->GetSession().LanguageText("stopUpdateAsk"));
    QVERIFY(!rig.box.IsOpenByTool());
}

QTEST_MAIN(UpdateGuardTest)
#include "update_guard_test.moc"
