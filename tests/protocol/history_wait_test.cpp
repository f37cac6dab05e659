// A parameter write whose history entry takes a while to reach the disk: not
// a byte of the write goes out before the entry is there, the exchange timer
// asks after it meanwhile, and an entry that cannot be kept asks whether to
// write without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "base/frames.h"
#include "files/backup_writer.h"
#include "files/settings_history.h"
#include "panel/control_ids.h"
#include "params/param_table.h"
#include "protocol/esc_sequence.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

// Runs a save once it was polled `polls` times (or fails then with error);
// the other writes at once.
class SlowWriter final : public BackupWriter {
public:
    SlowWriter(int polls, std::optional<std::string> error) : polls_(polls), error_(std::move(error)) {}
    void Start(std::function<BackupSaved()> save) override {
        save_ = std::move(save);
        polled = 0;
        ++saves;
    }
    std::optional<BackupSaved> Poll() override {
        if (!save_ || ++polled < polls_) return std::nullopt;
        BackupSaved saved;
        if (error_) {
            saved.error = *error_;
        } else {
            saved = save_();
        }
        save_ = nullptr;
        return saved;
    }
    void Run(std::function<void()> write) override { write(); }
    void Finish() override {}
    bool Waiting() const { return static_cast<bool>(save_); }

    int saves = 0;
    int polled = 0;

private:
    int polls_;
    std::optional<std::string> error_;
    std::function<BackupSaved()> save_;
};

struct Rig {
    explicit Rig(int polls, std::optional<std::string> error = std::nullopt)
        : store(h.TempPath("history")) {
        auto owned = std::make_unique<SlowWriter>(polls, std::move(error));
        writer = owned.get();
        h.session.SetBackupWriter(std::move(owned));
        h.session.SetHistory(&store);
    }
    SessionHarness h{EscWithKind(ESC_CAR)};
    SettingsHistoryStore store;
    SlowWriter* writer = nullptr;
};

bool IsParamFrame(const SentFrame& f) { return !f.bytes.empty() && f.bytes[0] == kParamLead; }

struct WriteCase {
    const char* name;
    WriteCommand command;
    std::function<CommandResult(SessionHarness&)> start;
};

const WriteCase kWrites[] = {
    {"Send Setting", WriteCommand::SendSetting,
     [](SessionHarness& h) {
         h.panel.ListSelect(ids::kBrakeList, h.panel.ListSelection(ids::kBrakeList) == 2 ? 3 : 2);
         return h.presenter.SendSetting();
     }},
    {"Restore Default Data", WriteCommand::RestoreDefaults,
     [](SessionHarness& h) { return h.session.RestoreDefaults(); }},
};

class SlowEntry : public ::testing::TestWithParam<int> {};

TEST_P(SlowEntry, NoFrameOfTheWriteGoesOutBeforeItsEntryIsOnDisk) {
    for (const WriteCase& write : kWrites) {
        SCOPED_TRACE(write.name);
        Rig rig(GetParam());
        SessionHarness& h = rig.h;
        std::vector<std::uint8_t> held = h.box.EscState().params;
        held[static_cast<std::size_t>(FindParamByName(ESC_CAR, "brake")->replyByte)] = 1;
        ASSERT_TRUE(h.box.LoadEscParams(held));
        ASSERT_TRUE(h.Connect());
        h.ClearSent();
        ASSERT_EQ(write.start(h), CommandResult::Started);
        EXPECT_EQ(rig.writer->saves, 1);
        EXPECT_EQ(h.Step(), ExchangeStep::KeepHistory);
        EXPECT_EQ(h.session.Mode(), SessionMode::ReadBack);
        // A second write is refused while the first awaits its entry.
        EXPECT_EQ(h.session.RestoreDefaults(), CommandResult::NotNow);
        EXPECT_TRUE(rig.store.Items().empty());
        for (int tick = 0; rig.writer->Waiting() && tick < 100; ++tick) {
            EXPECT_TRUE(std::none_of(h.sent.begin(), h.sent.end(), IsParamFrame)) << "polled " << rig.writer->polled;
            EXPECT_TRUE(h.sent.empty()) << "polled " << rig.writer->polled;
            ASSERT_EQ(h.RunExchangeTicks(1), 1);
        }
        EXPECT_EQ(rig.writer->polled, GetParam());
        // The tick that found the entry on disk sent the write.
        ASSERT_FALSE(h.sent.empty());
        EXPECT_TRUE(IsParamFrame(h.sent[0]));
        EXPECT_EQ(h.Step(), ExchangeStep::Settle);
        const std::vector<HistoryItem> items = rig.store.Items();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].command, write.command);
        EXPECT_EQ(items[0].reply, held);
        EXPECT_TRUE(h.host.questions.empty());

        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
        EXPECT_TRUE(h.session.LastWriteCheck().Differing().empty());
        EXPECT_EQ(h.session.LastWriteCheck().command, write.command);
        EXPECT_TRUE(h.session.UndoAvailable());
        const std::vector<HistoryItem> after = rig.store.Items();
        ASSERT_EQ(after.size(), 1u);
        ASSERT_TRUE(after[0].after.has_value());
        EXPECT_EQ(*after[0].after, h.box.EscState().params);
    }
}

INSTANTIATE_TEST_SUITE_P(Polls, SlowEntry, ::testing::Values(2, 3, 9));

// An entry that cannot be kept: asked with the exchange held, No sends nothing
// but the poll that resumes, Yes writes and notes the write without one.
TEST(SlowEntryFails, AsksAndNoSendsNothing) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        Rig rig(3, std::string("The disk is full."));
        SessionHarness& h = rig.h;
        ASSERT_TRUE(h.Connect());
        const std::vector<std::uint8_t> before = h.box.EscState().params;
        h.host.SetAnswer(Question::WriteWithoutHistory, yes);
        h.ClearSent();
        ASSERT_EQ(h.session.RestoreDefaults(), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return !h.host.questions.empty(); }, 50));
        ASSERT_EQ(h.host.questions.size(), 1u);
        EXPECT_EQ(h.host.questions[0].question, Question::WriteWithoutHistory);
        EXPECT_EQ(h.host.questions[0].text, h.session.MessageText("historyFailAsk") + "\nThe disk is full.");
        EXPECT_FALSE(h.host.questions[0].exchangeTimerRunning);
        if (!yes) {
            ASSERT_EQ(h.sent.size(), 1u);
            EXPECT_EQ(h.sent[0].bytes, std::vector<std::uint8_t>{CMD_POLL});
            EXPECT_EQ(h.Step(), ExchangeStep::Polling);
            EXPECT_EQ(h.panel.Text(ids::kStatusField), h.session.MessageText("historyNotSent"));
            h.RunExchangeTicks(60);
            EXPECT_TRUE(h.box.EscState().paramWrites.empty());
            EXPECT_EQ(h.box.EscState().params, before);
            EXPECT_TRUE(rig.store.Items().empty());
        } else {
            ASSERT_FALSE(h.sent.empty());
            EXPECT_TRUE(IsParamFrame(h.sent[0]));
            ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
            EXPECT_EQ(h.box.EscState().paramWrites.size(), 1u);
            const std::vector<HistoryItem> items = rig.store.Items();
            ASSERT_EQ(items.size(), 1u);
            EXPECT_FALSE(items[0].beforeKept);
            EXPECT_EQ(items[0].command, WriteCommand::RestoreDefaults);
        }
        EXPECT_FALSE(h.session.UndoAvailable());
    }
}

// A set written ESC after ESC whose entry cannot be kept, and the user says
// No: that ESC counts as refused, not as one that fell silent.
TEST(SlowEntryFails, ASequenceCountsTheRefusal) {
    Rig rig(3, std::string("The disk is full."));
    SessionHarness& h = rig.h;
    ASSERT_TRUE(h.Connect());
    h.host.SetAnswer(Question::WriteWithoutHistory, false);
    std::vector<std::uint8_t> target = h.session.LastParamReply();
    target[static_cast<std::size_t>(FindParamByName(ESC_CAR, "brake")->replyByte)] ^= 1;
    EscSequence seq(h.session, h.clock);
    seq.Start(ESC_CAR,
              [&](const ParamSet& read, ParamSet& toSend, std::string&) {
                  toSend = DecodeParamSet(h.session.Texts(), read.kind, target, h.session.GearingMax());
                  return true;
              },
              true);
    ASSERT_TRUE(h.RunUntil([&] {
        seq.Pump();
        return !seq.Results().empty();
    }));
    EXPECT_EQ(seq.Results().front().outcome, EscOutcome::Refused);
    EXPECT_NE(seq.Results().front().reason.find("history"), std::string::npos);
    EXPECT_TRUE(h.box.EscState().paramWrites.empty());
}

// The link box pulled out while the entry is on its way: nothing goes out
// once it is back, and the next write starts afresh.
TEST(SlowEntryUnplugged, TheWriteIsForgotten) {
    Rig rig(1000);
    SessionHarness& h = rig.h;
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(h.session.RestoreDefaults(), CommandResult::Started);
    h.RunExchangeTicks(3);
    h.box.Unplug();
    EXPECT_EQ(h.RunTicks(10), 0);  // the notice is handled, then no timer runs
    h.box.Replug();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    h.ClearSent();
    h.RunExchangeTicks(60);
    EXPECT_TRUE(std::none_of(h.sent.begin(), h.sent.end(), IsParamFrame));
    EXPECT_TRUE(h.box.EscState().paramWrites.empty());
}

}  // namespace
}  // namespace quorvex::test
