// An ESC is read anew after a silence of five polls or more: the same ESC
// keeps the user's unsent changes on the panel, another one (a lead moved to
// the next ESC) shows its own values, and nothing read before the silence is
// ever written to it.
#include <gtest/gtest.h>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

constexpr std::size_t kBrakeByte = 3;  // the brake force in a car ESC's reply

TEST(SilenceReread, SameEscAfterASilenceKeepsTheUnsentChanges) {
    SessionHarness h(EscWithKind(ESC_CAR));
    ASSERT_TRUE(h.Connect());
    h.panel.ListSelect(ids::kBrakeList, 2);  // changed, not sent (the ESC holds 4)
    const int versions = h.box.EscState().versionQueries;
    const int reads = h.box.EscState().paramReads;
    h.box.SilentForPolls(5);
    ASSERT_TRUE(h.RunUntil([&] { return !h.State().paramsLoaded; }, 20));
    EXPECT_FALSE(CommandAllowed(h.session.Mode(), UserCommand::Send));
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.box.EscState().versionQueries, versions + 1);
    EXPECT_EQ(h.box.EscState().paramReads, reads + 1);
    EXPECT_EQ(h.panel.ListSelection(ids::kBrakeList), 2);
    EXPECT_NE(h.panel.Text(ids::kStatusField), h.Text("escChanged"));

    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
    EXPECT_EQ(h.box.EscState().params[kBrakeByte], 2);
}

TEST(SilenceReread, FourSilentPollsReadNothingAgain) {
    SessionHarness h(EscWithKind(ESC_CAR));
    ASSERT_TRUE(h.Connect());
    const int versions = h.box.EscState().versionQueries;
    h.box.SilentForPolls(4);
    EXPECT_EQ(h.RunExchangeTicks(20), 20);
    EXPECT_TRUE(h.State().paramsLoaded);
    EXPECT_EQ(h.box.EscState().versionQueries, versions);
}

struct SwapCase {
    const char* name;
    std::uint8_t kind;  // of the ESC behind the lead after the silence
    int silentPolls;
};

class SwappedEsc : public ::testing::TestWithParam<SwapCase> {};

// Today's fault: the panel kept the first ESC's version and values, and Send
// Setting wrote them, in the first ESC's layout, into the next one.
TEST_P(SwappedEsc, ShowsItsOwnValuesAndNeverReceivesTheOldSet) {
    const SwapCase& c = GetParam();
    SessionHarness h(EscWithKind(ESC_CAR));
    ASSERT_TRUE(h.Connect());
    h.panel.ListSelect(ids::kBrakeList, 2);
    std::vector<std::uint8_t> params;
    if (c.kind == ESC_CAR) {
        params = h.box.EscState().params;
        params[kBrakeByte] = 6;  // the same kind with other settings
    }
    h.box.SwapEscAfterSilence(c.silentPolls, EscWithKind(c.kind), params);
    ASSERT_TRUE(h.RunUntil([&] { return !h.State().paramsLoaded; }, 2 * c.silentPolls + 10));
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::NotNow);  // the set read before the silence
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));

    EXPECT_EQ(h.State().kind, c.kind);
    EXPECT_EQ(h.session.LastParamReply(), h.box.EscState().params);
    ASSERT_FALSE(h.Text("escChanged").empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("escChanged"));
    if (c.kind == ESC_CAR) {
        EXPECT_EQ(h.panel.ListSelection(ids::kBrakeList), 6);
    }
    EXPECT_TRUE(h.box.EscState().paramWrites.empty());
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedEsc,
                         ::testing::Values(SwapCase{"SameKind", ESC_CAR, 5}, SwapCase{"AirKind", ESC_AIR, 5},
                                           SwapCase{"AfterTheEscWasGone", ESC_CAR, 60}),
                         [](const ::testing::TestParamInfo<SwapCase>& i) { return i.param.name; });

}  // namespace
}  // namespace quorvex::test
