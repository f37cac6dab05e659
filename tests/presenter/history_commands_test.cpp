// The way back without a toolkit: the history list's rows and which of them
// the connected ESC takes, the question before a write-back (No sends
// nothing), and Undo offered only while its ESC stays connected.
#include <gtest/gtest.h>

#include "app/presenter/history_commands.h"
#include "app/presenter/history_rows.h"
#include "panel/control_ids.h"
#include "sim/sim_esc.h"
#include "support/scripted_prompts.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

// Each test drives a SessionHarness with a simulated ESC and checks the history code from the
// outside: what the prompts were asked, what the box received and which texts come out. Sending a
// brake force makes a history entry that keeps the set the ESC held before that write; tests then
// write entries back, undo them or turn them into rows. Waits lean on LastWriteCheck().serial,
// which goes up by one with each checked write. The list's texts need only a started session, so
// that test does without the fixture.
constexpr std::size_t kBrakeByte = 3;

class HistoryFixture : public ::testing::Test {
protected:
    HistoryFixture() : commands(h.session, h.TempPath("history"), &prompts, h.TempPath("backups")) {}

    // Sends the panel with brake force item brake and waits for its read-back.
    bool SendBrake(int brake) {
        h.panel.ListSelect(ids::kBrakeList, brake);
        // Taken before the send, so that the wait below ends on this write's check and not on an
        // earlier one.
        const int serial = h.session.LastWriteCheck().serial;
        // Any other result, such as a question being asked, fails at once instead of waiting for a
        // check that may not come.
        if (h.presenter.SendSetting() != CommandResult::Started) return false;
        // Waiting for Polling as well leaves the exchange idle, so a test can send again straight
        // away.
        return h.RunUntil([&] {
            return h.session.LastWriteCheck().serial == serial + 1 && h.Step() == ExchangeStep::Polling;
        });
    }

    // commands is built from h and the address of prompts, so it must stay declared after both; it
    // is then also destroyed first.
    SessionHarness h;
    ScriptedPrompts prompts;
    HistoryCommands commands;
};

TEST_F(HistoryFixture, WriteBackAsksNamingTheChangeAndNoSendsNothing) {
    ASSERT_TRUE(h.Connect());
    ASSERT_TRUE(SendBrake(2));
    ASSERT_TRUE(SendBrake(0));
    const std::vector<HistoryItem> items = h.session.HistoryItems();
    // Newest first: items[0] keeps brake item 2, items[1] keeps the 4 the ESC started with.
    ASSERT_EQ(items.size(), 2u);
    const std::size_t writes = h.box.EscState().paramWrites.size();
    EXPECT_FALSE(commands.WriteBack(items[1]));  // nothing queued: No
    ASSERT_EQ(prompts.Kinds(), "yesno");
    EXPECT_EQ(prompts.asked[0].question, Question::WriteBackHistory);
    // The change reads from what the ESC holds now to what the entry would restore: item 0 is
    // 12.5%, item 4 is 62.5%.
    EXPECT_EQ(prompts.asked[0].text, "Write back the settings kept at " + items[1].time +
                                         "? On the ESC this changes: Brake Force 12.5% → 62.5%.");
    // Gives a write started in spite of the No time to reach the box before the count is compared.
    h.RunExchangeTicks(50);
    EXPECT_EQ(h.box.EscState().paramWrites.size(), writes);

    prompts.QueueYes(true);
    EXPECT_TRUE(commands.WriteBack(items[1]));
    // The two sends took serials 1 and 2, so the write-back is the third.
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 3; }));
    EXPECT_EQ(h.box.EscState().params, items[1].reply);
}

// An entry whose set the ESC holds already needs no question: the session
// says so and sends nothing.
TEST_F(HistoryFixture, ASetTheEscHoldsIsNotAskedFor) {
    ASSERT_TRUE(h.Connect());
    ASSERT_TRUE(SendBrake(2));
    ASSERT_TRUE(SendBrake(4));  // the brake force the first entry kept
    const std::vector<HistoryItem> items = h.session.HistoryItems();
    ASSERT_EQ(items.size(), 2u);
    // Precondition of the test: the older entry must equal the set last read, or a question would
    // be right.
    ASSERT_EQ(items[1].reply, h.session.LastParamReply());
    const std::size_t writes = h.box.EscState().paramWrites.size();
    commands.WriteBack(items[1]);
    EXPECT_EQ(prompts.Kinds(), "");
    h.RunExchangeTicks(50);
    EXPECT_EQ(h.box.EscState().paramWrites.size(), writes);
}

TEST_F(HistoryFixture, UndoIsOfferedWhileWritesAreAllowedAfterAWrite) {
    ASSERT_TRUE(h.Connect());
    EXPECT_FALSE(commands.UndoEnabled(true));
    ASSERT_TRUE(SendBrake(2));
    EXPECT_TRUE(commands.UndoEnabled(true));
    EXPECT_FALSE(commands.UndoEnabled(false));
    commands.Undo();
    // Undo is a write with its own check, so it brings the serial from 1 to 2.
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 2 && h.Step() == ExchangeStep::Polling; }));
    // Back from 2 to the starting value 4. Having undone it, Undo is not offered again even with
    // writes allowed.
    EXPECT_EQ(h.box.EscState().params[kBrakeByte], 4);
    EXPECT_FALSE(commands.UndoEnabled(true));
}

TEST_F(HistoryFixture, CaptionsCarryTheirAccessKeys) {
    h.Start();
    EXPECT_EQ(commands.UndoCaption(), "&Undo Last Write");
    EXPECT_EQ(commands.ListCaption(), "Write &History...");
}

// One entry the connected car ESC takes, and near-copies of it that it does not.
TEST_F(HistoryFixture, RowsGreyWhatTheConnectedEscCannotTake) {
    ASSERT_TRUE(h.Connect());
    ASSERT_TRUE(SendBrake(2));
    const HistoryItem good = h.session.HistoryItems().at(0);
    struct Case {
        const char* what;
        std::function<void(HistoryItem&)> change;
        std::string why;  // "" for a row that can be chosen
    };
    const Case cases[] = {
        {"the entry as kept", [](HistoryItem&) {}, ""},
        {"another kind", [](HistoryItem& i) { i.kind = ESC_CAR_TURBO; }, h.Text("historyOtherKind")},
        {"another length", [](HistoryItem& i) { i.reply.pop_back(); }, h.Text("historyOtherKind")},
        {"unreadable", [](HistoryItem& i) { i.readable = false; i.problem = "not a history entry"; },
         "not a history entry"},
        {"a write not kept", [](HistoryItem& i) { i.beforeKept = false; }, h.Text("historyNote")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so each row differs from the good entry by its own change only.
        HistoryItem item = good;
        c.change(item);
        const std::vector<HistoryRow> rows = HistoryRows(h.session, {item});
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].cells.size(), std::size_t(kHistoryColumns));
        EXPECT_EQ(rows[0].enabled, c.why.empty());
        // A row that can be chosen shows where its entry is kept; a greyed one shows the reason
        // instead.
        EXPECT_EQ(rows[0].tip, c.why.empty() ? item.ref + "  " + item.path : c.why);
        EXPECT_FALSE(rows[0].tip.empty());
    }
    const std::vector<HistoryRow> rows = HistoryRows(h.session, {good});
    EXPECT_EQ(rows[0].cells[0], good.time);
    EXPECT_EQ(rows[0].cells[1], "Send Setting");
    EXPECT_EQ(rows[0].cells[2], "2 (car)");
    EXPECT_EQ(rows[0].cells[3], "kept before a write");
    EXPECT_EQ(rows[0].cells[kHistoryChangeColumn], "Brake Force 62.5% → 37.5%");

    // Gone: nothing can be chosen.
    h.box.SetSilent(true);
    // Waits until the session itself has noticed the silence. The entry is the one that was
    // enabled above, so only the link can grey it now.
    ASSERT_TRUE(h.RunUntil([&] { return h.State().escGone; }));
    const std::vector<HistoryRow> gone = HistoryRows(h.session, {good});
    EXPECT_FALSE(gone[0].enabled);
    EXPECT_EQ(gone[0].tip, h.Text("linkNoEstablished"));
}

TEST(HistoryListTexts, NameTheFiveColumnsInTheWindowsLanguage) {
    SessionHarness h;
    h.Start();
    HistoryListTexts texts = HistoryListTextsOf(h.session);
    EXPECT_EQ(texts.columns, (std::vector<std::string>{"Time", "Write", "ESC kind", "Kind of entry", "Changes"}));
    EXPECT_EQ(texts.writeBack, "Write Back");
    EXPECT_EQ(texts.title, "Write History");
    h.session.ChooseLanguage(1);
    h.RunTicks(5);
    // Read again after the switch, since the texts fetched earlier are in the first language.
    texts = HistoryListTextsOf(h.session);
    ASSERT_EQ(texts.columns.size(), std::size_t(kHistoryColumns));
    EXPECT_EQ(texts.columns[kHistoryChangeColumn], "改动");
}

}  // namespace
}  // namespace quorvex::test
