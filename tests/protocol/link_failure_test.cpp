// A link box whose transfers keep failing is a box that is gone, whether or
// not a device notice says so: the link is closed, the lamps go dark, an
// update ends as an unplug ends it, and the box is looked for again.
#include <gtest/gtest.h>

#include "params/control_ids.h"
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

// A failed send between answered reads is a hiccup, not a lost box.
TEST(LinkFailure, FailuresBetweenGoodTransfersKeepTheLink) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.box.FailNextSends(6);
    EXPECT_EQ(h.RunExchangeTicks(20), 20);
    EXPECT_TRUE(h.State().linkReady);
    EXPECT_TRUE(h.State().escConnected);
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
