// A link box whose transfers keep failing is a box that is gone, whether or
// not a device notice says so: the link is closed, the lamps go dark, an
// update ends as an unplug ends it, and the box is looked for again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

TEST(LinkFailure, FailingTransfersCloseTheLinkAndDiscoveryResumesWithoutNotices) {
    SessionHarness h;
    h.box.Notifier().failRegister = true;  // no device notices at all
    ASSERT_TRUE(h.Connect());
    h.box.SetTransfersFail(true);
    ASSERT_TRUE(h.RunUntil([&] { return !h.State().linkReady; }, 10));
    EXPECT_FALSE(h.State().escConnected);
    EXPECT_FALSE(h.box.IsOpenByTool());
    EXPECT_FALSE(h.timers.IsRunning(TIMER_EXCHANGE));
    EXPECT_TRUE(h.timers.IsRunning(TIMER_LINK));
    EXPECT_TRUE(h.host.messages.empty());

    // The box works again: it is found and read without any notice.
    h.box.SetTransfersFail(false);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_TRUE(h.box.IsOpenByTool());
}

// Failed sends between answered reads are hiccups, not a lost box.
TEST(LinkFailure, FailuresBetweenGoodTransfersKeepTheLink) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    bool dropped = false;
    for (int hiccup = 0; hiccup < 6; ++hiccup) {
        h.box.FailNextSends(2);  // one short of the count for gone
        // Watched on every tick: a link dropped and opened again would look
        // the same at the end.
        for (int tick = 0; tick < 10; ++tick) {
            EXPECT_EQ(h.RunExchangeTicks(1), 1);
            dropped = dropped || !h.State().linkReady;
        }
    }
    EXPECT_FALSE(dropped);
    EXPECT_TRUE(h.State().linkReady);
    EXPECT_TRUE(h.State().escConnected);
    EXPECT_TRUE(h.box.IsOpenByTool());
    EXPECT_FALSE(h.timers.IsRunning(TIMER_LINK));
}

// A box that takes nothing any more gets no polls and so sends no answers:
// the reads that find nothing must not hide the failing sends.
TEST(LinkFailure, FailingSendsAloneCountAsGone) {
    SessionHarness h;
    h.box.Notifier().failRegister = true;
    ASSERT_TRUE(h.Connect());
    h.box.SetSendsFail(true);
    ASSERT_TRUE(h.RunUntil([&] { return !h.State().linkReady; }, 10));
    EXPECT_FALSE(h.box.IsOpenByTool());
    EXPECT_TRUE(h.timers.IsRunning(TIMER_LINK));
    EXPECT_EQ(h.session.LinkFailure(), Link::Failure::Write);

    h.box.SetSendsFail(false);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.session.LinkFailure(), Link::Failure::None);
}

// Between the connect report and the box's answer nothing is sent, so
// failing reads alone end the link; it is opened again and again, and the
// failure stays known for whoever asks why the box never answered.
TEST(LinkFailure, FailingReadsBeforeTheBoxAnsweredCountAsGone) {
    SessionHarness h;
    h.box.Notifier().failRegister = true;
    h.box.SetReadsFail(true);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.box.IsOpenByTool(); }));
    ASSERT_TRUE(h.RunUntil([&] { return !h.box.IsOpenByTool(); }, 10));
    EXPECT_TRUE(h.timers.IsRunning(TIMER_LINK));
    EXPECT_FALSE(h.State().linkReady);
    EXPECT_EQ(h.session.LinkFailure(), Link::Failure::Read);
    ASSERT_TRUE(h.RunUntil([&] { return h.box.IsOpenByTool(); }));
    EXPECT_EQ(h.session.LinkFailure(), Link::Failure::Read);

    h.box.SetReadsFail(false);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.session.LinkFailure(), Link::Failure::None);
}

// Single hiccups now and then over a whole session, one of them in the
// middle of an update, are each followed by good transfers: the link stays,
// and the update ends as it would have without them.
TEST(LinkFailure, HiccupsSpreadOverASessionNeverDropTheLink) {
    SessionHarness h;
    h.box.Notifier().failRegister = true;  // only the count can drop the link
    ASSERT_TRUE(h.Connect());
    bool dropped = false;
    const auto watching = [&](const std::function<bool()>& done) {
        return [&, done] {
            dropped = dropped || !h.State().linkReady;
            return dropped || done();
        };
    };

    h.box.FailNextSends(1);  // while polling
    const std::size_t sentBefore = h.sent.size();
    ASSERT_TRUE(h.RunUntil(watching([&] { return h.sent.size() >= sentBefore + 20; })));
    EXPECT_FALSE(dropped);

    // A read that fails loses nothing here (what waits stays waiting); a
    // lost image block would end the update on its own.
    const std::string image = h.WriteTempFile("fw.bin", std::vector<std::uint8_t>(3000, 0x21));
    ASSERT_EQ(h.session.BeginFirmwareUpdate(image), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil(watching([&] { return h.box.EscState().blocksAcked >= 2; })));
    h.box.FailNextReads(1);  // mid-update
    ASSERT_TRUE(h.RunUntil(watching([&] { return h.box.EscState().blocksAcked >= 4; })));
    h.box.FailNextReads(1);
    ASSERT_TRUE(h.RunUntil(watching([&] { return !h.session.UpdateUnderWay(); })));
    EXPECT_FALSE(dropped);
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    EXPECT_TRUE(h.box.EscState().updated);
    EXPECT_TRUE(h.box.IsOpenByTool());
    EXPECT_FALSE(h.timers.IsRunning(TIMER_LINK));
}

TEST(LinkFailure, DuringAnUpdateItEndsTheUpdateAsAnUnplugDoes) {
    SessionHarness h;
    h.box.Notifier().failRegister = true;
    ASSERT_TRUE(h.Connect());
    const std::string image = h.WriteTempFile("fw.bin", std::vector<std::uint8_t>(3000, 0x21));
    ASSERT_EQ(h.session.BeginFirmwareUpdate(image), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.panel.IsVisible(ids::kProgressBar); }));
    h.box.SetTransfersFail(true);
    ASSERT_TRUE(h.RunUntil([&] { return !h.State().linkReady; }, 10));
    EXPECT_FALSE(h.session.UpdateUnderWay());
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::LinkLost);
    ASSERT_EQ(h.host.messages.size(), 1u);
    // As after an unplug: the text, then where the backup taken before the update lies.
    ASSERT_FALSE(h.session.LastBackupPath().empty());
    EXPECT_EQ(h.host.messages[0].text,
              h.Text("updateLinkLost") + "\n" + h.Text("backupWhere") + "\n" + h.session.LastBackupPath());
    EXPECT_FALSE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_TRUE(h.panel.IsVisible(ids::kStatusField));
    EXPECT_TRUE(h.timers.IsRunning(TIMER_LINK));
}

}  // namespace
}  // namespace quorvex::test
