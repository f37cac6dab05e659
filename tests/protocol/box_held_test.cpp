// A link box held by another program: the window keeps trying, says why in
// its status, and opens the box once it is free.
#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

TEST(BoxHeld, StatusSaysWhoHoldsItUntilItIsFree) {
    SessionHarness h;
    h.box.SetHeldBy("quorvex-cli (PID 99)");
    h.Start();
    h.RunTicks(6);
    EXPECT_FALSE(h.session.LinkOpen());
    EXPECT_TRUE(h.timers.IsRunning(TIMER_LINK));
    const std::string status = h.panel.Text(ids::kStatusField);
    EXPECT_NE(status.find("in use by quorvex-cli (PID 99)"), std::string::npos) << status;
    EXPECT_TRUE(h.host.messages.empty());
    h.box.SetHeldBy("");
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded; }));
    EXPECT_TRUE(h.session.LinkOpen());
}

}  // namespace
}  // namespace quorvex::test
