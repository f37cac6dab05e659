// The window's way back: Undo Last Write (Operation menu, Ctrl+Z) writes the
// set kept before the last write back and is withdrawn once that ESC is
// gone; the history list greys what the connected ESC cannot take.
#include <QAction>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "app/history_actions.h"
#include "app/history_dialog.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "files/settings_history.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "support/gui_rig.h"

using namespace quorvex;

namespace {

// Ticks the exchange as Qt would, refreshing the commands after each tick,
// until done(); false after maxTicks.
bool TickUntil(test::DialogRig& rig, const std::function<bool()>& done, int maxTicks) {
    app::QtTimerService& timers = rig.dialog->Timers();
    for (int tick = 0; tick < maxTicks; ++tick) {
        // Tested before the tick, so a condition that already holds costs no time on the clock.
        if (done()) return true;
        // With the exchange timer stopped no further tick would come in the real window, so
        // waiting longer is pointless.
        if (!timers.IsRunning(TIMER_EXCHANGE)) return false;
        // The period is read afresh on each pass, as the engine may change it, and the clock moves
        // first so that the tick sees the time it would have fired at.
        rig.clock.Advance(timers.Period(TIMER_EXCHANGE));
        rig.dialog->OnTimer(TIMER_EXCHANGE);
    }
    // The loop tests before each tick, so this last look catches a condition met by the final one.
    return done();
}

// True once the ESC is connected, its settings are loaded and the exchange is back to plain
// polling. The tests pair it with a write's serial to wait until the whole write has run its
// course.
bool Polling(test::DialogRig& rig) {
    const EngineState& s = rig.dialog->GetSession().State();
    return s.escConnected && s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling;
}

}  // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    void undoWritesTheKeptBytesBack();
    void undoIsWithdrawnOnceTheEscIsGone();
    void historyListGreysOtherKinds();
    void undoIsWithdrawnWhenAQuickSwapShowsAnotherSet_data();
    void undoIsWithdrawnWhenAQuickSwapShowsAnotherSet();
    void writeBackToAnotherEscAsksFirst();
};

void HistoryTest::undoWritesTheKeptBytesBack() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    std::vector<std::uint8_t> own = rig.box.EscState().params;
    own[3] = 2;  // a brake force other than the default's
    // Loaded before connecting, so this is the set the session reads first and must later bring
    // back.
    QVERIFY(rig.box.LoadEscParams(own));
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    QAction* undo = rig.dialog->History().UndoAction();
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // One tick refreshes the commands; with nothing written yet, undo has to stay off.
    rig.dialog->OnTimer(TIMER_EXCHANGE);
    QVERIFY(!undo->isEnabled());
    QVERIFY(rig.dialog->RunCommand(ids::kCmdRestore));
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 1 && Polling(rig); }, 200));
    // Shows that the restore really changed the ESC; otherwise the comparison after the undo would
    // prove nothing.
    QVERIFY(rig.box.EscState().params != own);
    QVERIFY(undo->isEnabled());
    undo->trigger();
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 2 && Polling(rig); }, 200));
    QVERIFY(rig.box.EscState().params == own);
    // Undo reaches back one write and does not offer to undo itself.
    QVERIFY(!undo->isEnabled());
}

void HistoryTest::undoIsWithdrawnOnceTheEscIsGone() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().LastWriteCheck().serial == 1 && Polling(rig); }, 200));
    QAction* undo = rig.dialog->History().UndoAction();
    QVERIFY(undo->isEnabled());
    rig.box.SetSilent(true);
    // The budget is far larger than for a write, since many unanswered polls must pass before the
    // ESC counts as gone.
    QVERIFY(TickUntil(rig, [&] { return rig.dialog->GetSession().State().escGone; }, 2000));
    QVERIFY(!undo->isEnabled());
    rig.box.SetSilent(false);
    QVERIFY(TickUntil(rig, [&] { return Polling(rig); }, 2000));
    // One more tick after the return to polling lets the commands refresh, so a wrongly revived
    // undo would show here.
    rig.dialog->OnTimer(TIMER_EXCHANGE);
    // Even the same ESC coming back does not revive the undo: once gone, it stays withdrawn.
    QVERIFY(!undo->isEnabled());
}

void HistoryTest::historyListGreysOtherKinds() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;  // kind 2
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    Session& session = rig.dialog->GetSession();
    // Entries built by hand: one of another kind than the connected ESC, and one holding the very
    // reply that ESC last gave.
    std::vector<HistoryItem> items(2);
    items[0].kind = 3;
    items[0].reply.assign(14, 0);
    items[0].path = "turbo.json";
    items[1].kind = 2;
    items[1].reply = session.LastParamReply();
    items[1].path = "car.json";
    app::HistoryDialog dialog(session, items, rig.dialog.get());
    QTreeWidget* list = dialog.List();
    QCOMPARE(list->topLevelItemCount(), 2);
    QVERIFY(!(list->topLevelItem(0)->flags() & Qt::ItemIsEnabled));
    // The greyed row explains itself in the current language.
    QCOMPARE(list->topLevelItem(0)->toolTip(0).toStdString(), session.LanguageText("historyOtherKind"));
    QVERIFY(list->topLevelItem(1)->flags() & Qt::ItemIsEnabled);
    list->setCurrentItem(list->topLevelItem(1));
    QVERIFY(dialog.WriteBackButton()->isEnabled());
    dialog.WriteBackButton()->click();
    // The click leaves the entry's path in Chosen(), by which the caller can tell which one was
    // picked.
    QCOMPARE(dialog.Chosen(), std::string("car.json"));
}

// The history list's write-back into an ESC that does not hold the set the
// newest entry recorded after its write: the window asks (No the default),
// names both sets, and sends nothing unless told Yes.
void HistoryTest::writeBackToAnotherEscAsksFirst() {
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    // A history of this case alone.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // Puts the variable back on every way out, including the early return of a failed QVERIFY.
    // Declared before the rig and after the folder, it runs once the rig is gone and before the
    // folder is deleted.
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_DATA_HOME", value); }
    } restore{previous};
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    Session& session = rig.dialog->GetSession();
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(TickUntil(rig, [&] { return session.LastWriteCheck().serial == 1 && Polling(rig); }, 200));
    const std::vector<HistoryItem> items = session.HistoryItems();
    QCOMPARE(int(items.size()), 1);
    // The set recorded after the write is what a later write-back expects to find on the ESC.
    QVERIFY(items[0].after.has_value());
    // Another ESC of the kind on the lead, read anew.
    std::vector<std::uint8_t> other = rig.box.EscState().params;
    other[3] = 6;
    // This alters the ESC only; the session learns of it through the read that follows.
    QVERIFY(rig.box.LoadEscParams(other));
    QVERIFY(rig.dialog->RunCommand(ids::kReadButton));
    QVERIFY(TickUntil(rig, [&] { return session.LastParamReply() == other && Polling(rig); }, 200));
    app::QtDialogHost& host = rig.dialog->Host();
    host.SetAnswerAll(true);  // every question answered with its default
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    // The default No ends the command as Unproven, not Started.
    QCOMPARE(int(session.RestoreHistoryEntry(items[0].path)), int(CommandResult::Unproven));
    QVERIFY(!host.Messages().empty());
    const std::string asked = host.Messages().back().text;
    QVERIFY2(asked.find("anyway?") != std::string::npos, asked.c_str());
    QVERIFY2(asked.find("expects") != std::string::npos, asked.c_str());
    QVERIFY(TickUntil(rig, [&] { return Polling(rig); }, 200));
    // Comparing the number of writes catches even a write that would have left the same bytes.
    QCOMPARE(rig.box.EscState().paramWrites.size(), writes);
    QVERIFY(rig.box.EscState().params == other);
    // Yes writes it, and the write is kept like any other.
    host.SetAnswerAll(false);
    // The blanket default is switched off first, then a single Yes is queued for the one question
    // to come.
    host.SetNextAnswer(true);
    QCOMPARE(int(session.RestoreHistoryEntry(items[0].path)), int(CommandResult::Started));
    QVERIFY(TickUntil(rig, [&] { return session.LastWriteCheck().serial == 2 && Polling(rig); }, 200));
    // An entry's reply is the set from before its write, so writing it back undoes that write on
    // whichever ESC is connected.
    QVERIFY(rig.box.EscState().params == items[0].reply);
    QCOMPARE(int(session.HistoryItems().size()), 2);
}

// A lead moved within the silence that counts as gone: the re-read decides.
void HistoryTest::undoIsWithdrawnWhenAQuickSwapShowsAnotherSet_data() {
    QTest::addColumn<int>("silentPolls");
    QTest::addColumn<int>("brakeAfter");  // of the ESC answering after the silence; -1: the same ESC
    QTest::addColumn<bool>("undoAfter");
    // Silence alone is no reason to withdraw: the re-read shows the set the write left, so undo
    // stays.
    QTest::newRow("the same ESC after 10 silent polls") << 10 << -1 << true;
    QTest::newRow("another ESC after 10 silent polls") << 10 << 6 << false;
    QTest::newRow("another ESC after 40 silent polls") << 40 << 6 << false;
    // Brake force 4 is what undo would write. The ESC still does not hold what the last write
    // left, so undo is withdrawn here too.
    QTest::newRow("another ESC holding the set before the write") << 10 << 4 << false;
}

void HistoryTest::undoIsWithdrawnWhenAQuickSwapShowsAnotherSet() {
    QFETCH(int, silentPolls);
    QFETCH(int, brakeAfter);
    QFETCH(bool, undoAfter);
    test::WorkFolder folder;
    folder.CopyRepositoryData();
    test::DialogRig rig;
    rig.dialog->show();
    QVERIFY(rig.ConnectEsc());
    Session& session = rig.dialog->GetSession();
    // Pins the starting value that the table's last row and the check after the undo both rely on.
    QCOMPARE(int(session.LastParamReply()[3]), 4);  // the brake force before the write
    rig.dialog->View().ListSelect(ids::kBrakeList, 2);
    QVERIFY(rig.dialog->RunCommand(ids::kSendButton));
    QVERIFY(TickUntil(rig, [&] { return session.LastWriteCheck().serial == 1 && Polling(rig); }, 200));
    QAction* undo = rig.dialog->History().UndoAction();
    QVERIFY(undo->isEnabled());

    std::vector<std::uint8_t> other = rig.box.EscState().params;
    if (brakeAfter >= 0) {
        other[3] = static_cast<std::uint8_t>(brakeAfter);
        // The configuration is kept and only the settings differ, so nothing but the re-read set
        // can tell the two ESCs apart.
        rig.box.SwapEscAfterSilence(silentPolls, rig.box.EscState().config, other);
    } else {
        rig.box.SilentForPolls(silentPolls);
    }
    // The silence must first drop the loaded settings, which forces the re-read; otherwise the
    // next wait could end on the old polling state.
    QVERIFY(TickUntil(rig, [&] { return !session.State().paramsLoaded; }, 200));
    // With 10 or 40 silent polls, both under 52, the ESC must not count as gone. This keeps these
    // rows on the re-read path and apart from the test where the ESC is gone.
    QVERIFY(!session.State().escGone || silentPolls >= 52);
    QVERIFY(TickUntil(rig, [&] { return Polling(rig); }, 2000));
    QCOMPARE(session.LastParamReply(), rig.box.EscState().params);
    QCOMPARE(undo->isEnabled(), undoAfter);
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    // Enabling the action by hand takes the window's own guard out of play, so the session's
    // answer to Undo() is tested by itself.
    undo->setEnabled(true);  // as a shortcut that slipped through would
    const CommandResult result = session.Undo();
    if (undoAfter) {
        QCOMPARE(result, CommandResult::Started);
        QVERIFY(TickUntil(rig, [&] { return session.LastWriteCheck().serial == 2 && Polling(rig); }, 200));
        QCOMPARE(int(rig.box.EscState().params[3]), 4);
    } else {
        QCOMPARE(result, CommandResult::NothingToUndo);
        // Here the wait is meant to fail: up to 100 ticks pass and no write may reach the ESC, not
        // even a delayed one.
        QVERIFY(!TickUntil(rig, [&] { return rig.box.EscState().paramWrites.size() != writes; }, 100));
        QCOMPARE(rig.box.EscState().params, other);
    }
}

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
