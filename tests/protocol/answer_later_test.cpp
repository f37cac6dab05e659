// A host that answers as a person at a window does: long after the request,
// from outside any engine step.  The exchange stands still meanwhile, the
// answer call runs the rest of the step that asked, and a box pulled out
// while a request is open leaves that answer with nothing to act on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/frames.h"
#include "files/settings_history.h"
#include "panel/control_ids.h"
#include "sim/sim_esc.h"
#include "support/session_harness.h"
#include "support/firmware_like.h"

namespace quorvex::test {
namespace {

const std::vector<std::uint8_t> kPoll{CMD_POLL};

sim::EscConfig ResettingEsc() {
    sim::EscConfig esc = EscWithKind(ESC_CAR);
    esc.updateResetsParams = true;
    return esc;
}

// Stores brake force 2, updates the ESC (which forgets it) and runs until
// the question whether to write the saved settings back is open.
std::vector<std::uint8_t> UpdateUntilRestoreAsked(SessionHarness& h) {
    EXPECT_TRUE(h.Connect());
    h.panel.ListSelect(ids::kBrakeList, 2);
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    EXPECT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
    const std::vector<std::uint8_t> before = h.box.EscState().params;
    h.host.holdAnswers = true;
    EXPECT_EQ(h.UpdateFromFile(h.WriteTempFile("image.hgm", test::FirmwareLikeBytes(1500))),
              CommandResult::Started);
    EXPECT_TRUE(h.RunUntil([&] { return !h.host.openIds.empty(); }, 20000));
    return before;
}

bool HasParamFrame(const SessionHarness& h) {
    for (const SentFrame& f : h.sent)
        if (!f.bytes.empty() && f.bytes[0] == kParamLead) return true;
    return false;
}

TEST(AnswerLater, TheExchangeStandsStillUntilTheAnswerRunsTheRestOfTheStep) {
    SessionHarness h(ResettingEsc());
    const std::vector<std::uint8_t> before = UpdateUntilRestoreAsked(h);
    ASSERT_EQ(h.host.questions.size(), 1u);
    ASSERT_EQ(h.host.openIds.size(), 1u);
    EXPECT_EQ(h.host.questions[0].question, Question::RestoreSettings);
    // The tick that asked has returned: the question is open with no step
    // waiting on it, and nothing runs the exchange meanwhile.
    EXPECT_TRUE(h.session.AwaitingAnswer());
    EXPECT_FALSE(h.timers.IsRunning(TIMER_EXCHANGE));
    h.ClearSent();
    h.clock.Advance(5000);
    h.RunTicks(20);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_NE(h.box.EscState().params, before);

    // The answer comes from outside any tick.  Nothing was heard from the
    // ESC for 5 s: the write goes out once a read shows the same ESC.
    const RequestId id = h.host.openIds[0];
    EXPECT_FALSE(h.session.MessageClosed(id));  // a question is not closed as a message
    ASSERT_TRUE(h.session.Answer(id, true));
    EXPECT_FALSE(h.session.AwaitingAnswer());
    ASSERT_FALSE(h.sent.empty());
    EXPECT_EQ(h.sent.front().bytes, std::vector<std::uint8_t>{CMD_GET_VERSION});
    EXPECT_FALSE(HasParamFrame(h));
    EXPECT_TRUE(h.timers.IsRunning(TIMER_EXCHANGE));
    ASSERT_TRUE(h.RunUntil([&] { return HasParamFrame(h); }));
    EXPECT_FALSE(h.session.Answer(id, true));  // answered once only
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.session.LastWriteCheck().serial == 2 && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.box.EscState().params, before);
    EXPECT_TRUE(h.session.LastWriteCheck().restore);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("restoreDone"));
}

TEST(AnswerLater, WhatATickAsksReachesTheHostAfterTheTickReturned) {
    for (const bool later : {true, false}) {
        SCOPED_TRACE(later ? "answered later" : "answered at once");
        SessionHarness h(ResettingEsc());
        h.host.SetAnswer(Question::RestoreSettings, true);
        ASSERT_TRUE(h.Connect());
        h.panel.ListSelect(ids::kBrakeList, 2);
        ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
        const std::vector<std::uint8_t> before = h.box.EscState().params;
        h.host.holdAnswers = later;
        ASSERT_EQ(h.UpdateFromFile(h.WriteTempFile("image.hgm", test::FirmwareLikeBytes(1500))),
                  CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return !h.host.questions.empty(); }, 20000));
        if (later) {
            ASSERT_TRUE(h.session.Answer(h.host.openIds.at(0), true));
        }
        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 2; }));
        EXPECT_EQ(h.box.EscState().params, before);
        // Asked from inside a tick (the new firmware's first read), heard after it.
        EXPECT_EQ(h.host.questions.size(), 1u);
        EXPECT_EQ(h.host.requestsInsideStep, 0);
    }
}

// What answers after a long wait for the user may be another ESC: the
// write waits for a read, which must find the set the question was about.
TEST(AnswerLater, YesAfterTheEscWasSwappedWritesNothing) {
    struct Case {
        const char* name;
        bool swap;      // another ESC of the kind, holding other settings
        bool detach;    // no ESC answers
        const char* status;
    };
    for (const Case& c : {Case{"swapped", true, false, "writeDroppedOtherEsc"},
                          Case{"gone", false, true, "writeDroppedNoAnswer"}}) {
        SCOPED_TRACE(c.name);
        SessionHarness h(ResettingEsc());
        UpdateUntilRestoreAsked(h);
        ASSERT_EQ(h.host.openIds.size(), 1u);
        const std::vector<std::uint8_t> held = h.box.EscState().params;
        if (c.swap) {
            h.box.AttachEsc(EscWithKind(ESC_CAR));
            std::vector<std::uint8_t> other = held;
            other[1] ^= 1;
            ASSERT_TRUE(h.box.LoadEscParams(other));
        }
        if (c.detach) h.box.DetachEsc();
        const std::vector<std::uint8_t> now = h.box.EscState().params;
        h.ClearSent();
        h.clock.Advance(5000);
        ASSERT_TRUE(h.session.Answer(h.host.openIds[0], true));
        h.RunTicks(200);
        EXPECT_FALSE(HasParamFrame(h));
        EXPECT_EQ(h.session.LastWriteCheck().serial, 1);
        EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text(c.status));
        if (c.swap) {
            EXPECT_EQ(h.box.EscState().params, now);
        }
    }
}

TEST(AnswerLater, NoLeavesTheExchangePollingAgain) {
    SessionHarness h(ResettingEsc());
    const std::vector<std::uint8_t> before = UpdateUntilRestoreAsked(h);
    ASSERT_EQ(h.host.openIds.size(), 1u);
    h.ClearSent();
    ASSERT_TRUE(h.session.Answer(h.host.openIds[0], false));
    EXPECT_TRUE(h.sent.empty());  // the period starts over; the next tick polls
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);
    EXPECT_EQ(h.RunExchangeTicks(30), 30);
    EXPECT_FALSE(HasParamFrame(h));
    EXPECT_NE(h.box.EscState().params, before);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
}

TEST(AnswerLater, BoxPulledOutWhileTheQuestionIsOpenMakesYesSendNothing) {
    SessionHarness h(ResettingEsc());
    const std::vector<std::uint8_t> before = UpdateUntilRestoreAsked(h);
    ASSERT_EQ(h.host.openIds.size(), 1u);
    h.box.Unplug();
    EXPECT_EQ(h.RunTicks(10), 0);  // the notice is handled; no timer runs
    EXPECT_FALSE(h.session.LinkOpen());
    // The box is back before the user answers: its new connection is not
    // taken over by the answer that belonged to the old one.
    h.box.Replug();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::LinkIdent || h.session.LinkOpen(); }));
    h.ClearSent();
    EXPECT_TRUE(h.session.Answer(h.host.openIds[0], true));
    EXPECT_FALSE(h.session.AwaitingAnswer());
    EXPECT_FALSE(HasParamFrame(h));
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.RunExchangeTicks(60), 60);
    EXPECT_FALSE(HasParamFrame(h));
    EXPECT_NE(h.box.EscState().params, before);
    EXPECT_EQ(h.session.LastWriteCheck().serial, 1);
    // The user was asked once, and learned the answer changed nothing by
    // the dark lamps, as with a modal box.
    EXPECT_EQ(h.host.questions.size(), 1u);
}

TEST(AnswerLater, AMessageAfterAFailedVersionReadHoldsThePollUntilItIsClosed) {
    SessionHarness h;
    h.box.NextVersionReplyLength(0);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::VersionQuery; }));
    h.host.holdAnswers = true;
    for (int ticks = 0; h.host.messages.empty() && ticks < 40; ++ticks) {
        h.box.NextVersionReplyLength(0);
        h.RunExchangeTicks(1);
    }
    ASSERT_EQ(h.host.openIds.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, "Failed to get ESC Version");
    EXPECT_EQ(h.host.requestsInsideStep, 0);
    EXPECT_FALSE(h.State().escConnected);
    h.ClearSent();
    h.clock.Advance(3000);
    h.RunTicks(10);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(h.Step(), ExchangeStep::VersionQuery);

    EXPECT_FALSE(h.session.Answer(h.host.openIds[0], true));  // a message is closed, not answered
    ASSERT_TRUE(h.session.MessageClosed(h.host.openIds[0]));
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].bytes, kPoll);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded; }, 200));
}

TEST(AnswerLater, UnplugWhileTheVersionMessageIsOpenLeavesTheNewConnectionAlone) {
    SessionHarness h;
    h.box.NextVersionReplyLength(0);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::VersionQuery; }));
    h.host.holdAnswers = true;
    for (int ticks = 0; h.host.messages.empty() && ticks < 40; ++ticks) {
        h.box.NextVersionReplyLength(0);
        h.RunExchangeTicks(1);
    }
    ASSERT_EQ(h.host.openIds.size(), 1u);
    h.box.Unplug();
    h.RunTicks(10);
    h.box.Replug();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::LinkIdent; }));
    h.ClearSent();
    ASSERT_TRUE(h.session.MessageClosed(h.host.openIds[0]));
    EXPECT_TRUE(h.sent.empty());  // no poll into the link identification
    EXPECT_EQ(h.Step(), ExchangeStep::LinkIdent);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
}

TEST(AnswerLater, ExportWritesTheFileTheDialogNamesWhenItCloses) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.host.holdAnswers = true;
    h.presenter.ExportData();
    ASSERT_EQ(h.host.openIds.size(), 1u);
    ASSERT_EQ(h.host.fileRequests.size(), 1u);
    EXPECT_TRUE(h.host.fileRequests[0].save);
    const std::string path = h.TempPath("later.cfg");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(h.session.Answer(h.host.openIds[0], true));  // a file dialog takes a path
    ASSERT_TRUE(h.session.FileChosen(h.host.openIds[0], path));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(h.timers.IsRunning(TIMER_EXCHANGE));
}

TEST(AnswerLater, ACancelledUpdateDialogResumesPollingWhenItCloses) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.host.holdAnswers = true;
    h.session.EscUpdate();
    ASSERT_EQ(h.host.openIds.size(), 1u);
    EXPECT_FALSE(h.timers.IsRunning(TIMER_EXCHANGE));
    h.ClearSent();
    ASSERT_TRUE(h.session.FileChosen(h.host.openIds[0], std::nullopt));
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].bytes, kPoll);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_FALSE(h.session.UpdateUnderWay());
}

// A store that cannot keep anything.
class FullDisk final : public SettingsHistory {
public:
    bool Keep(const ParamSet&, WriteCommand, const std::vector<std::uint8_t>&, std::string&,
              std::string& error) override {
        error = "The disk is full.";
        return false;
    }
};

TEST(AnswerLater, AWriteWhoseSetCannotBeKeptIsAskedAndGoesOutOnYes) {
    SessionHarness h(EscWithKind(ESC_CAR));
    FullDisk history;
    h.session.SetHistory(&history);
    ASSERT_TRUE(h.Connect());
    h.host.holdAnswers = true;
    h.panel.ListSelect(ids::kBrakeList, 2);
    h.ClearSent();
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::Asked);
    ASSERT_EQ(h.host.openIds.size(), 1u);
    EXPECT_EQ(h.host.questions[0].question, Question::WriteWithoutHistory);
    EXPECT_FALSE(HasParamFrame(h));
    ASSERT_TRUE(h.session.Answer(h.host.openIds[0], true));
    EXPECT_TRUE(HasParamFrame(h));
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.box.EscState().params[3], 2);
}

TEST(AnswerLater, BoxPulledOutWhileAWriteWithoutHistoryIsAskedSendsNothingOnYes) {
    SessionHarness h(EscWithKind(ESC_CAR));
    FullDisk history;
    h.session.SetHistory(&history);
    ASSERT_TRUE(h.Connect());
    h.host.holdAnswers = true;
    h.panel.ListSelect(ids::kBrakeList, 2);
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Asked);
    ASSERT_EQ(h.host.openIds.size(), 1u);
    h.box.Unplug();
    h.RunTicks(10);
    h.box.Replug();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::LinkIdent; }));
    h.ClearSent();
    EXPECT_TRUE(h.session.Answer(h.host.openIds[0], true));
    EXPECT_FALSE(HasParamFrame(h));
    EXPECT_FALSE(h.session.WriteAwaitingReadBack());
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.session.LastWriteCheck().serial, 0);
    EXPECT_TRUE(h.box.EscState().paramWrites.empty());
}

}  // namespace
}  // namespace quorvex::test
