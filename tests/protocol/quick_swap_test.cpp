// The simulated lead moved quickly after a write: another ESC of the kind,
// holding the kind's defaults, answers after a silence far short of "gone",
// and the session reads it anew.
#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

constexpr std::size_t kBrakeByte = 3;  // the brake force in a car ESC's reply

TEST(QuickSwap, AnotherEscAnswersSoonAfterTheWrite) {
    SessionHarness h(EscWithKind(ESC_CAR));
    ASSERT_TRUE(h.Connect());
    const std::vector<std::uint8_t> defaults = h.box.EscState().params;
    h.box.QuickSwapAfterWrite(20);
    h.panel.ListSelect(ids::kBrakeList, 2);
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
    ASSERT_EQ(h.box.EscState().params[kBrakeByte], 2);
    bool gone = false;
    ASSERT_TRUE(h.RunUntil([&] {
        gone = gone || h.State().escGone;
        return h.session.LastParamReply() == defaults && h.Step() == ExchangeStep::Polling;
    }));
    EXPECT_FALSE(gone);
    EXPECT_EQ(h.box.EscState().paramWrites.size(), 0u);  // a new ESC: nothing written to it
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("escChanged"));
    // Once only: the new ESC stays.
    EXPECT_EQ(h.RunExchangeTicks(200), 200);
    EXPECT_TRUE(h.State().paramsLoaded);
    EXPECT_GT(h.box.EscState().polls, 150);
}

}  // namespace
}  // namespace quorvex::test
