// Plugging seen end to end against the simulated link box and ESC: other HID
// devices coming and going never disturb an open link, not even mid-update.
#include <gtest/gtest.h>

#include <vector>

#include "support/session_harness.h"

namespace quorvex::test {
namespace {

TEST(SessionPlugging, ForeignDevicesLeaveAFirmwareUpdateRunning) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    std::vector<std::uint8_t> image(1500);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
    ASSERT_EQ(h.UpdateFromFile(h.WriteTempFile("fw.bin", image)), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.session.UpdateUnderWay() && h.session.Update().step >= UpdateStep::BlockData; }));

    h.box.PostForeignDevice(true, "/dev/hidraw-mouse");
    h.box.PostForeignDevice(false, "/dev/hidraw-mouse");
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));

    EXPECT_EQ(h.box.ControlReports().size(), 1u) << "no second connect: the link was never reopened";
    EXPECT_TRUE(h.State().linkReady);
    EXPECT_EQ(h.box.EscState().image.size(), image.size());
}

TEST(SessionPlugging, TwoBoxesTheLastListedIsOpenedAndItsRemovalClosesIt) {
    SessionHarness h;
    h.box.SetBoxCount(2);
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(h.session.LinkPath(), sim::SimLinkBox::BoxPath(1));

    h.box.Unplug(0);  // the box not in use
    h.RunTicks(5);
    EXPECT_TRUE(h.session.LinkOpen());
    EXPECT_TRUE(h.State().escConnected);

    h.box.Unplug(1);
    h.RunTicks(5);
    EXPECT_FALSE(h.session.LinkOpen());
    EXPECT_TRUE(h.session.LinkPath().empty());
    EXPECT_FALSE(h.timers.IsRunning(TIMER_EXCHANGE));
    EXPECT_FALSE(h.timers.IsRunning(TIMER_LINK));
}

}  // namespace
}  // namespace quorvex::test
