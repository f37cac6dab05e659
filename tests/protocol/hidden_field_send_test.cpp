// Send Setting writes only what the panel offers: a parameter of the ESC's
// kind in a control the panel hides or greys is never sent as if the user
// had seen it, and the status says why.
#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "params/param_table.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

struct HiddenCase {
    std::uint8_t kind;
    bool greyed;  // greyed out instead of hidden
};

class HiddenField : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenField, ItsParameterIsNeverSent) {
    const HiddenCase& c = GetParam();
    const std::vector<ParamSpec>& params = ParamTable(c.kind);
    ASSERT_FALSE(params.empty());
    for (const ParamSpec& spec : params) {
        SCOPED_TRACE(spec.name);
        SessionHarness h(EscWithKind(c.kind));
        ASSERT_TRUE(h.Connect());
        if (c.greyed)
            h.panel.SetEnabled(ControlOf(spec.id), false);
        else
            h.panel.SetVisible(ControlOf(spec.id), false);
        h.ClearSent();
        EXPECT_EQ(h.presenter.SendSetting(), CommandResult::NoParamSet);
        EXPECT_TRUE(h.sent.empty());
        EXPECT_FALSE(h.session.WriteAwaitingReadBack());
        EXPECT_EQ(h.panel.Text(ids::kStatusField), h.session.MessageText("panelNotShown"));
        EXPECT_EQ(h.RunExchangeTicks(30), 30);
        EXPECT_TRUE(h.box.EscState().paramWrites.empty());
    }
}

TEST_P(HiddenField, EveryControlShownSends) {
    SessionHarness h(EscWithKind(GetParam().kind));
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
    EXPECT_EQ(h.box.EscState().paramWrites.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HiddenField,
                         ::testing::Values(HiddenCase{1, false}, HiddenCase{2, false}, HiddenCase{3, false},
                                           HiddenCase{4, false}, HiddenCase{5, false}, HiddenCase{1, true},
                                           HiddenCase{2, true}, HiddenCase{3, true}, HiddenCase{4, true},
                                           HiddenCase{5, true}),
                         [](const auto& param) {
                             return "Kind" + std::to_string(param.param.kind) +
                                    (param.param.greyed ? "Greyed" : "Hidden");
                         });

}  // namespace
}  // namespace quorvex::test
