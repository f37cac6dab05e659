// What the engine reports to its owner, in order, for a connection, a write,
// a refusal and updates that end well or with the box pulled out.
#include <gtest/gtest.h>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

// Turns the session's callbacks into short strings, so that a whole run can be compared as one
// ordered list. Each test attaches a Recorder before connecting, drives the harness until an
// expected entry or state appears, and then compares the log; clearing the log between phases
// limits the next comparison to what follows. Progress goes to a list of its own, so percentages
// do not interrupt the order of the other events. Outcome and Refused build expected entries in
// the format the callbacks write, so the two sides must change together.
struct Recorder final : SessionEvents {
    std::vector<std::string> log;
    std::vector<int> percents;
    ParamSet lastSet;
    void ConnectionChanged(bool link, bool esc) override {
        // Two digits, link first and ESC second: "lamps 10" is a link without an ESC, "lamps 00"
        // neither.
        log.push_back(std::string("lamps ") + (link ? "1" : "0") + (esc ? "1" : "0"));
    }
    void ParamReplyRead(const ParamReply& read) override {
        // Kind, then reply length: the car ESC's 11-byte reply gives "read 2/11", with " same"
        // added when sameSet is true.
        log.push_back("read " + std::to_string(read.set.kind) + "/" + std::to_string(read.set.reply.size()) +
                      (read.sameSet ? " same" : ""));
        lastSet = read.set;
    }
    void WriteChecked(const WriteCheck& check) override {
        log.push_back("checked " + std::to_string(check.Differing().size()));
    }
    void UpdateProgress(int percent) override { percents.push_back(percent); }
    void UpdateFinished(UpdateOutcome outcome) override {
        log.push_back("update " + std::to_string(static_cast<int>(outcome)));
    }
    void CommandRefused(CommandResult reason) override {
        log.push_back("refused " + std::to_string(static_cast<int>(reason)));
    }
    void MessageShown(const std::string&) override { log.push_back("message"); }
};

std::string Outcome(UpdateOutcome outcome) { return "update " + std::to_string(static_cast<int>(outcome)); }
std::string Refused(CommandResult reason) { return "refused " + std::to_string(static_cast<int>(reason)); }

TEST(SessionEvents, ConnectWriteAndRefusalAreReportedInOrder) {
    SessionHarness h(EscWithKind(ESC_CAR));
    Recorder events;
    h.session.SetEvents(&events);
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(events.log, (std::vector<std::string>{"lamps 10", "lamps 11", "read 2/11"}));

    events.log.clear();
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::NotNow);  // the first one settles
    ASSERT_TRUE(h.RunUntil([&] { return events.log.size() == 3; }));
    // The refusal of the second call is logged ahead of the first write's read-back and check;
    // "checked 0" means that no value differed.
    EXPECT_EQ(events.log, (std::vector<std::string>{Refused(CommandResult::NotNow), "read 2/11",
                                                    "checked 0"}));
}

TEST(SessionEvents, UpdateProgressAndItsEnd) {
    for (bool unplug : {false, true}) {
        SCOPED_TRACE(unplug);
        SessionHarness h;
        Recorder events;
        h.session.SetEvents(&events);
        ASSERT_TRUE(h.Connect());
        if (unplug) h.box.UnplugAfterBlocks(2);
        events.log.clear();
        const std::string image = h.WriteTempFile("fw.bin", std::vector<std::uint8_t>(2000, 0x33));
        ASSERT_EQ(h.session.BeginFirmwareUpdate(image), CommandResult::Started);
        // Losing the link logs "lamps 00" before the update's outcome, so that entry alone must
        // not end the wait.
        ASSERT_TRUE(h.RunUntil([&] { return !events.log.empty() && events.log.back() != "lamps 00"; }, 3000));
        if (unplug) {
            EXPECT_EQ(events.log, (std::vector<std::string>{"lamps 00", Outcome(UpdateOutcome::LinkLost),
                                                            "message"}));
            EXPECT_EQ(events.percents, (std::vector<int>{0, 25}));
        } else {
            EXPECT_EQ(events.log, (std::vector<std::string>{Outcome(UpdateOutcome::Done)}));
            // Percentages are cut to whole numbers: 512 of 2000 bytes is 25.6, shown as 25, and
            // 1024 is 51.2, shown as 51. No 76 for 1536 bytes is expected; the next value is 100.
            EXPECT_EQ(events.percents, (std::vector<int>{0, 25, 51, 100}));
        }
    }
}

// A stop on request: the transfer ends where it is, the ESC is told to leave
// its loader, the outcome is reported, and the ESC is read afresh.  With no
// update under way nothing is sent.
TEST(SessionEvents, AbandonUpdateStopsTheTransferAndSaysSo) {
    SessionHarness h;
    Recorder events;
    h.session.SetEvents(&events);
    ASSERT_TRUE(h.Connect());
    events.log.clear();
    h.ClearSent();
    EXPECT_EQ(h.session.AbandonUpdate(), CommandResult::NothingToStop);
    EXPECT_EQ(events.log, (std::vector<std::string>{Refused(CommandResult::NothingToStop)}));
    EXPECT_TRUE(h.sent.empty());

    const std::string image = h.WriteTempFile("fw.bin", std::vector<std::uint8_t>(3000, 0x33));
    ASSERT_EQ(h.session.BeginFirmwareUpdate(image), CommandResult::Started);
    // The second percentage means that the transfer has moved past 0 but is far from its 3000
    // bytes, so the stop lands in the middle of it.
    ASSERT_TRUE(h.RunUntil([&] { return events.percents.size() == 2; }));
    ASSERT_TRUE(h.panel.IsVisible(ids::kProgressBar));
    events.log.clear();
    h.ClearSent();
    const int blocks = h.box.EscState().blocksAcked;

    EXPECT_EQ(h.session.AbandonUpdate(), CommandResult::Started);
    // No tick runs between the call and this check, so the outcome must be reported before
    // AbandonUpdate returns.
    EXPECT_EQ(events.log, (std::vector<std::string>{Outcome(UpdateOutcome::Abandoned)}));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Abandoned);
    ASSERT_FALSE(h.sent.empty());
    EXPECT_EQ(h.sent[0].bytes, std::vector<std::uint8_t>{CMD_UPDATE_ABANDON});
    EXPECT_FALSE(h.session.UpdateUnderWay());
    EXPECT_FALSE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_TRUE(h.panel.IsVisible(ids::kStatusField));
    EXPECT_EQ(h.panel.Text(ids::kPercentLabel), "");
    EXPECT_TRUE(h.host.messages.empty());

    // The ESC leaves its loader and is read again; no further block goes out.
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_TRUE(h.box.EscState().abandoned);
    EXPECT_FALSE(h.box.EscState().inLoader);
    EXPECT_EQ(h.box.EscState().blocksAcked, blocks);
    // The list holds everything sent since ClearSent just before the stop, so one long data frame
    // after it would fail here.
    for (const SentFrame& f : h.sent) EXPECT_LT(f.bytes.size(), 64u);
    EXPECT_EQ(h.session.AbandonUpdate(), CommandResult::NothingToStop);
}

}  // namespace
}  // namespace quorvex::test
