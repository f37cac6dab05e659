// The ESC's set kept before every write: on disk before the write's first
// frame, refused writes when it cannot be kept, Undo of the last write while
// that ESC stays connected.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/frames.h"
#include "files/settings_history.h"
#include "files/update_backup.h"
#include "panel/control_ids.h"
#include "params/param_table.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

// A store in the harness's folder that notes, at each keep, what had gone
// out so far; it can be told to fail.
class RecordingHistory final : public SettingsHistory {
public:
    explicit RecordingHistory(SessionHarness& h) : h_(h), store_(h.TempPath("history")) {}
    struct Kept {
        std::string command;
        std::vector<std::uint8_t> reply;
        std::string path;
        bool onDisk = false;
        std::size_t framesSent = 0;      // frames handed to the link before it
        std::size_t paramWritesSeen = 0; // parameter frames the ESC had received
    };
    bool Keep(const ParamSet& before, const std::string& command, const std::vector<std::uint8_t>& sent,
              std::string& path, std::string& error) override {
        if (!failure.empty()) {
            error = failure;
            return false;
        }
        if (!store_.Keep(before, command, sent, path, error)) return false;
        std::error_code ec;
        kept.push_back({command, before.reply, path,
                        std::filesystem::is_regular_file(PathFromUtf8(path), ec), h_.sent.size(),
                        h_.box.EscState().paramWrites.size()});
        return true;
    }
    void Stored(const std::string& path, const std::vector<std::uint8_t>& after) override {
        store_.Stored(path, after);
    }
    bool NoteUnkept(const ParamSet& after, const std::string& command, std::string& error) override {
        return store_.NoteUnkept(after, command, error);
    }
    std::vector<HistoryItem> Items() const override { return store_.Items(); }
    std::vector<Kept> kept;
    std::string failure;

private:
    SessionHarness& h_;
    SettingsHistoryStore store_;
};

// The test for an empty frame must come first, since bytes[0] is read right after it.
bool IsParamFrame(const SentFrame& f) { return !f.bytes.empty() && f.bytes[0] == kParamLead; }

// The index of the first parameter frame sent, or sent.size().
std::size_t FirstParamFrame(const SessionHarness& h) {
    // With no parameter frame find_if gives end(), so the result equals sent.size(). Callers
    // therefore read "less than sent.size()" as "a parameter frame went out".
    return static_cast<std::size_t>(
        std::find_if(h.sent.begin(), h.sent.end(), IsParamFrame) - h.sent.begin());
}

// One way to start a write. The command is the name the history entry must carry, and start needs
// a connected ESC.
struct WriteCase {
    const char* command;
    std::function<CommandResult(SessionHarness&)> start;
};

// A brake other than the ESC's, sent from the panel.
CommandResult SendOtherBrake(SessionHarness& h) {
    // Picks a position that differs from the current one whatever that is: 2 becomes 3, and 0, 1
    // or 3 becomes 2.
    h.panel.ListSelect(ids::kBrakeList, h.panel.ListSelection(ids::kBrakeList) == 2 ? 3 : 2);
    return h.presenter.SendSetting();
}

const WriteCase kWrites[] = {
    {"send-setting", SendOtherBrake},
    {"restore-defaults", [](SessionHarness& h) { return h.session.RestoreDefaults(); }},
    {"restore-backup",
     [](SessionHarness& h) {
         // A document of the ESC's own kind with another brake byte.
         ParamSet set;
         // Starts from the bytes last read from the ESC, so only the brake differs and the kind
         // and length fit.
         std::vector<std::uint8_t> reply = h.session.LastParamReply();
         const ParamSpec* brake = FindParamByName(h.session.State().kind, "brake");
         // Flipping the lowest bit makes the byte differ from the ESC's own: a held 1 is written
         // as 0.
         reply[static_cast<std::size_t>(brake->replyByte)] ^= 1;
         set.kind = h.session.State().kind;
         set.reply = reply;
         const std::string path = h.TempPath("other.json");
         std::string error;
         // A document already under this name is removed, because the call below is meant to
         // create a new file.
         std::filesystem::remove(PathFromUtf8(path));
         bool taken = false;
         EXPECT_TRUE(WriteNewFileAtomically(path, UpdateBackupText(set, true), taken, error)) << error;
         return h.session.RestoreFromBackup(path);
     }},
};

TEST(WriteHistory, TheSetAsReadIsOnDiskBeforeTheWritesFirstFrame) {
    for (const WriteCase& write : kWrites) {
        SCOPED_TRACE(write.command);
        SessionHarness h(EscWithKind(ESC_CAR));
        RecordingHistory history(h);
        // Set before Connect, so the history is in place before any write can start.
        h.session.SetHistory(&history);
        // Not the defaults, so that each write changes something.
        std::vector<std::uint8_t> held = h.box.EscState().params;
        held[static_cast<std::size_t>(FindParamByName(ESC_CAR, "brake")->replyByte)] = 1;
        // Loaded before Connect, so the session's read of the parameters already finds these
        // bytes.
        ASSERT_TRUE(h.box.LoadEscParams(held));
        ASSERT_TRUE(h.Connect());
        // Drops the frames of connecting, so framesSent and FirstParamFrame count from the same
        // start.
        h.ClearSent();
        ASSERT_EQ(write.start(h), CommandResult::Started);
        // The serial reaches 1 when the first write has been checked, and by then its parameter
        // frame is in h.sent.
        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
        ASSERT_EQ(history.kept.size(), 1u);
        const RecordingHistory::Kept& kept = history.kept[0];
        EXPECT_EQ(kept.command, write.command);
        EXPECT_TRUE(kept.onDisk);
        EXPECT_EQ(kept.paramWritesSeen, 0u);
        // Equality is allowed because framesSent is the index of the next frame: a keep after 0
        // frames followed by a parameter frame at index 0 gives 0 <= 0.
        EXPECT_LE(kept.framesSent, FirstParamFrame(h));
        // Without this the check above would also pass when no parameter frame was sent, as the
        // index would then be sent.size().
        EXPECT_LT(FirstParamFrame(h), h.sent.size());
        EXPECT_EQ(kept.reply, held);
        // The entry reads back as a document holding every byte, with its write.
        UpdateBackup entry;
        std::string error;
        ASSERT_TRUE(ReadUpdateBackup(kept.path, entry, error)) << error;
        EXPECT_EQ(entry.reply, held);
        EXPECT_EQ(entry.kind, ESC_CAR);
        EXPECT_EQ(entry.command, write.command);
        // The entry is made before the write has any outcome, so it carries no completed value.
        EXPECT_FALSE(entry.completed.has_value());
        // Shows that the write really changed the ESC, so the kept bytes are the earlier set and
        // not the new one.
        EXPECT_NE(h.box.EscState().params, held);
    }
}

TEST(WriteHistory, AStoreThatFailsAsksAndNoRefusesTheWrite) {
    for (const WriteCase& write : kWrites) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(write.command) + (yes ? " yes" : " no"));
            SessionHarness h(EscWithKind(ESC_CAR));
            RecordingHistory history(h);
            history.failure = "The disk is full.";
            h.session.SetHistory(&history);
            ASSERT_TRUE(h.Connect());
            const std::vector<std::uint8_t> held = h.box.EscState().params;
            // The answer must be set before the write starts, since the question is put inside the
            // start call.
            h.host.SetAnswer(Question::WriteWithoutHistory, yes);
            h.ClearSent();
            EXPECT_EQ(write.start(h), yes ? CommandResult::Started : CommandResult::HistoryRefused);
            ASSERT_EQ(h.host.questions.size(), 1u);
            EXPECT_EQ(h.host.questions[0].question, Question::WriteWithoutHistory);
            // The store's error text must reach the user inside the question.
            EXPECT_NE(h.host.questions[0].text.find("The disk is full."), std::string::npos);
            // Runs on after a "no" as well, so that a frame sent late would still be caught.
            h.RunExchangeTicks(100);
            // The comparison is true exactly when a parameter frame was sent, so it must match the
            // answer.
            EXPECT_EQ(FirstParamFrame(h) < h.sent.size(), yes);
            EXPECT_EQ(h.box.EscState().paramWrites.size(), yes ? 1u : 0u);
            if (!yes) {
                EXPECT_EQ(h.box.EscState().params, held);
                EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("historyNotSent"));
            }
            // Holds after "yes" too: the write went out, but no earlier set was kept to go back
            // to.
            EXPECT_FALSE(h.session.UndoAvailable());
        }
    }
}

// Kind 1's drag brake stores 0 and 1 for the same list position: a decode
// and encode would not bring a 0 back.
std::vector<std::uint8_t> AirBytesNoDecodeKeeps() {
    // Fills a reply block from the table's defaults. Each parameter takes ByteCount bytes from its
    // replyByte on, so a two-byte one at 4 would fill 4 and 5; bytes that no parameter covers stay
    // 0.
    std::vector<std::uint8_t> bytes(ParamReplyLengthFor(ESC_AIR), 0);
    for (const ParamSpec& spec : ParamTable(ESC_AIR))
        for (int b = 0; b < ByteCount(spec); ++b)
            bytes[static_cast<std::size_t>(spec.replyByte + b)] = spec.defaults[b];
    const ParamSpec* drag = FindParamByName(ESC_AIR, "drag-brake");
    // Must follow the loop, which would otherwise put the default back over this 0.
    bytes[static_cast<std::size_t>(drag->replyByte)] = 0;
    return bytes;
}

TEST(WriteHistory, UndoAfterRestoreDefaultsBringsBackTheExactBytes) {
    SessionHarness h(EscWithKind(ESC_AIR));
    RecordingHistory history(h);
    h.session.SetHistory(&history);
    const std::vector<std::uint8_t> own = AirBytesNoDecodeKeeps();
    ASSERT_TRUE(h.box.LoadEscParams(own));
    ASSERT_TRUE(h.Connect());
    EXPECT_FALSE(h.session.UndoAvailable());
    ASSERT_EQ(h.session.RestoreDefaults(), CommandResult::Started);
    // Waits for the check and also for the return to polling, so the next command does not meet an
    // exchange still under way.
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
    ASSERT_NE(h.box.EscState().params, own);
    ASSERT_TRUE(h.session.UndoAvailable());
    EXPECT_EQ(h.session.UndoPath(), history.kept.at(0).path);

    ASSERT_EQ(h.session.Undo(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 2 && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.box.EscState().params, own);
    // The frame must hold the kept reply bytes unchanged between lead and trailer. An undo that
    // went through decoded values would lose the drag brake's 0.
    EXPECT_EQ(h.box.EscState().paramWrites.back(),
              [&] {
                  std::vector<std::uint8_t> frame{kParamLead};
                  frame.insert(frame.end(), own.begin(), own.end());
                  frame.push_back(kParamTrailer);
                  return frame;
              }());
    EXPECT_TRUE(h.session.LastWriteCheck().Differing().empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("historyRestored"));
    // The undo kept what it replaced, and is itself not undone by Undo.
    ASSERT_EQ(history.kept.size(), 2u);
    EXPECT_EQ(history.kept[1].command, "undo");
    EXPECT_FALSE(h.session.UndoAvailable());
    // The second Undo is refused although the undo's own keep left a second entry in the history.
    EXPECT_EQ(h.session.Undo(), CommandResult::NothingToUndo);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("nothingToUndo"));
}

TEST(WriteHistory, UndoIsWithdrawnOnceTheChangedEscIsGone) {
    SessionHarness h(EscWithKind(ESC_CAR));
    RecordingHistory history(h);
    h.session.SetHistory(&history);
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(SendOtherBrake(h), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
    ASSERT_TRUE(h.session.UndoAvailable());
    // A short silence is no new ESC: Undo stays.
    h.box.SilentForPolls(3);
    // Enough ticks to pass the three unanswered polls without the ESC being taken as gone.
    h.RunExchangeTicks(10);
    EXPECT_TRUE(h.session.UndoAvailable());
    h.box.SetSilent(true);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().escGone; }, 20000));
    // Undo goes as soon as the ESC is reported gone, not only when one answers again.
    EXPECT_FALSE(h.session.UndoAvailable());
    h.box.SetSilent(false);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }, 20000));
    // The same simulated ESC is back with its parameters read, yet Undo stays withdrawn.
    EXPECT_FALSE(h.session.UndoAvailable());
    // The first write's parameter frame is still recorded and would spoil the search below.
    h.ClearSent();
    EXPECT_EQ(h.session.Undo(), CommandResult::NothingToUndo);
    h.RunExchangeTicks(50);
    EXPECT_EQ(FirstParamFrame(h), h.sent.size());
}

TEST(WriteHistory, UndoIsWithdrawnWhenTheLinkBoxIsUnplugged) {
    SessionHarness h(EscWithKind(ESC_CAR));
    RecordingHistory history(h);
    h.session.SetHistory(&history);
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(SendOtherBrake(h), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
    ASSERT_TRUE(h.session.UndoAvailable());
    h.box.Unplug();
    // Gives the session a few ticks to notice the missing box.
    h.RunTicks(5);
    EXPECT_FALSE(h.session.UndoAvailable());
    h.box.Replug();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }, 20000));
    // Plugging the box back in and reading the parameters again does not revive the offer.
    EXPECT_FALSE(h.session.UndoAvailable());
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// The ESC's bytes with one parameter moved to another position.
std::vector<std::uint8_t> WithBrake(std::vector<std::uint8_t> bytes, std::uint8_t kind, std::uint8_t brake) {
    bytes[static_cast<std::size_t>(FindParamByName(kind, "brake")->replyByte)] = brake;
    return bytes;
}

std::size_t ParamFramesSent(const SessionHarness& h) {
    return static_cast<std::size_t>(std::count_if(h.sent.begin(), h.sent.end(), IsParamFrame));
}

// The lead moved to another ESC of the kind faster than the ESC counts as
// gone: the re-read finds another set, Undo is withdrawn at once, and the
// proof refuses the newest entry for it too: nothing of the first ESC's set
// goes into the second.
TEST(WriteHistory, UndoAfterAQuickSwapRefusesAtWriteTime) {
    SessionHarness h(EscWithKind(ESC_CAR));
    RecordingHistory history(h);
    h.session.SetHistory(&history);
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(SendOtherBrake(h), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
    ASSERT_TRUE(h.session.UndoAvailable());
    // Another ESC, with a set of its own, read in place of the first.
    const std::vector<std::uint8_t> other = WithBrake(h.box.EscState().params, ESC_CAR, 6);
    ASSERT_TRUE(h.box.LoadEscParams(other));
    h.session.ReadSetting();
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastParamReply() == other && h.Step() == ExchangeStep::Polling; }));
    h.ClearSent();
    EXPECT_FALSE(h.session.UndoAvailable());
    EXPECT_EQ(h.session.Undo(), CommandResult::NothingToUndo);
    const std::size_t messages = h.host.messages.size();
    EXPECT_EQ(h.session.UndoNewest(false), CommandResult::Unproven);
    h.RunExchangeTicks(100);
    EXPECT_EQ(ParamFramesSent(h), 0u);
    EXPECT_EQ(h.box.EscState().params, other);
    ASSERT_GT(h.host.messages.size(), messages);
    EXPECT_NE(h.host.messages.back().text.find("expects"), std::string::npos) << h.host.messages.back().text;
    EXPECT_EQ(history.kept.size(), 1u);  // nothing was kept for a write that did not happen
}

// The user wrote although the set could not be kept: the history says so,
// with what the ESC held after the write, and undo does not go past it.
TEST(WriteHistory, AWriteWhoseSetCouldNotBeKeptIsListed) {
    SessionHarness h(EscWithKind(ESC_CAR));
    RecordingHistory history(h);
    h.session.SetHistory(&history);
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(SendOtherBrake(h), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
    history.failure = "The disk is full.";
    h.host.SetAnswer(Question::WriteWithoutHistory, true);
    ASSERT_EQ(SendOtherBrake(h), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 2 && h.Step() == ExchangeStep::Polling; }));
    const std::vector<HistoryItem> items = history.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].beforeKept);
    EXPECT_EQ(items[0].command, "send-setting");
    ASSERT_TRUE(items[0].after.has_value());
    EXPECT_EQ(*items[0].after, h.box.EscState().params);
    EXPECT_FALSE(h.session.UndoAvailable());
    h.ClearSent();
    EXPECT_NE(h.session.UndoNewest(false), CommandResult::Started);
    EXPECT_EQ(ParamFramesSent(h), 0u);
}

// A history write-back or an Undo is a write like Send Setting: during an
// update it is refused, and the update goes on to its end.
TEST(WriteHistory, AWriteBackDuringAnUpdateIsRefusedAndTheUpdateGoesOn) {
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undo" : "history write-back");
        SessionHarness h(EscWithKind(ESC_CAR));
        RecordingHistory history(h);
        h.session.SetHistory(&history);
        ASSERT_TRUE(h.Connect());
        ASSERT_EQ(SendOtherBrake(h), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
        const std::string entry = history.kept.at(0).path;
        const std::string image = h.WriteTempFile("image.hgm", std::vector<std::uint8_t>(3000, 0x22));
        ASSERT_EQ(h.session.BeginFirmwareUpdate(image), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return h.session.UpdateUnderWay() && h.session.Update().updateOffset >= 512; }));
        h.ClearSent();
        const CommandResult result = undo ? h.session.Undo() : h.session.RestoreHistoryEntry(entry);
        EXPECT_EQ(result, CommandResult::NotNow);
        EXPECT_EQ(h.session.LastRefusal().mode, SessionMode::Updating);
        EXPECT_EQ(ParamFramesSent(h), 0u);
        ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated; }, 20000));
        EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    }
}

}  // namespace
}  // namespace quorvex::test
