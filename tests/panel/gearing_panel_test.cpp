// The gearing calculator on the panel: its spins, fields and maximum.
#include <gtest/gtest.h>

#include "panel/control_ids.h"
#include "panel/gearing_panel.h"
#include "params/gearing.h"
#include "params/panel_model.h"

namespace quorvex {
namespace {

using namespace ids;

// The initial positions give 3 * 4 * 4000 * 13 / 150 = 4160, and the speed text starts at four
// fifths of that; the pole count has no part in it.
TEST(Gearing, InitShowsInitialPositionsAndTheFirstMaximum) {
    PanelModel view;
    // Shown first, so the check below proves that Init itself hides the field.
    view.SetVisible(kSpeedField, true);
    GearingCalculator calc;
    calc.Init(view);
    EXPECT_EQ(calc.Max(), 4160);
    EXPECT_EQ(view.Text(kSpeedField), "3328");
    EXPECT_FALSE(view.IsVisible(kSpeedField));
    const struct {
        int field;
        const char* text;
    } fields[] = {{kCellsField, "3"},     {kPoleField, "6"},      {kKvField, "4000"},
                  {kGearField, "150"},    {kPinionField, "13"},   {kLowEndField, "1000"},
                  {kHighEndField, "1820"}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        EXPECT_EQ(view.Text(f.field), f.text);
    }
}

// startText goes in after Init, so a case can begin from a typed value, a range end or text that
// is no number.
struct ClickCase {
    const char* name;
    int spin;
    int direction;
    const char* startText;  // nullptr: the initial position
    const char* fieldAfter;
    std::int32_t max;       // 0: the maximum is not recomputed (stays 4160)
};

class GearingClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(GearingClick, MovesTheSpinAndRecomputesTheMaximum) {
    const ClickCase& c = GetParam();
    PanelModel view;
    GearingCalculator calc;
    calc.Init(view);
    const int field = FindSpin(c.spin)->field;
    if (c.startText) view.SetText(field, c.startText);
    // Counted after Init and SetText, so that the difference checked below comes from the click
    // alone.
    const int repaintsBefore = view.RepaintCount(kSpeedField);

    calc.SpinClick(view, c.spin, c.direction);

    EXPECT_EQ(view.Text(field), c.fieldAfter);
    EXPECT_EQ(calc.Max(), c.max == 0 ? 4160 : c.max);
    EXPECT_EQ(view.Text(kSpeedField), "3328");  // the speed text never follows
    // A new maximum can change the speed field's colour while its text stays the same, so the
    // click has to ask for one repaint itself.
    if (c.max != 0) {
        EXPECT_EQ(view.FocusedControl(), kSpeedField);
        EXPECT_EQ(view.RepaintCount(kSpeedField), repaintsBefore + 1);
    } else {
        EXPECT_EQ(view.RepaintCount(kSpeedField), repaintsBefore);
    }
}

// The division drops the fraction: four cells give 832000 / 150 = 5546.67, kept as 5546. A click
// at a range's end leaves the text but still recomputes, as CellsUpAtTop shows. A typed 250000 is
// first cut to 100000, then steps down by 100 to 99900; 2100 becomes 2020 and then 2016.
INSTANTIATE_TEST_SUITE_P(
    Cases, GearingClick,
    ::testing::Values(
        ClickCase{"CellsUp", kCellsSpin, +1, nullptr, "4", 5546},
        ClickCase{"KvUp", kKvSpin, +1, nullptr, "4100", 4264},
        ClickCase{"GearDown", kGearSpin, -1, nullptr, "149", 4187},
        ClickCase{"PinionUp", kPinionSpin, +1, nullptr, "14", 4480},
        ClickCase{"CellsUpAtTop", kCellsSpin, +1, "6", "6", 8320},
        // 3 * 4 * 200 * 13 / 150
        ClickCase{"KvDownAtBottom", kKvSpin, -1, "200", "200", 208},
        // typed values count from the next click, clamped into the range
        ClickCase{"KvTypedAboveRange", kKvSpin, -1, "250000", "99900", 103896},
        ClickCase{"CellsNotANumberKeepsPosition", kCellsSpin, +1, "x3", "4", 5546},
        ClickCase{"GearEmptyKeepsPosition", kGearSpin, +1, "", "151", 4132},
        ClickCase{"PolesDoNotCount", kPoleSpin, +1, nullptr, "7", 0},
        ClickCase{"LowEndStepsByFour", kLowEndSpin, +1, nullptr, "1004", 0},
        ClickCase{"LowEndStaysAtBottom", kLowEndSpin, -1, nullptr, "1000", 0},
        // the end points offer only values their byte stores exactly
        ClickCase{"HighEndStaysAtTop", kHighEndSpin, +1, "2020", "2020", 0},
        ClickCase{"LowEndStopsAtLastStoredValue", kLowEndSpin, +1, "1148", "1148", 0},
        ClickCase{"HighEndAboveStoredRangeComesDown", kHighEndSpin, -1, "2100", "2016", 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Red needs a number strictly above the maximum, so 4160 itself is not red. Leading digits are
// enough, as in 4161xyz, and a number too long for 32 bits must still count as above.
TEST(Gearing, SpeedFieldColourRule) {
    PanelModel view;
    GearingCalculator calc;
    calc.Init(view);  // maximum 4160
    const struct {
        const char* text;
        bool red;
    } cases[] = {{"4200", true},  {"4161", true}, {"4160", false}, {"4159", false},
                 {"", false},     {"abc", false}, {"-5000", false}, {"+4161", true},
                 {"4161xyz", true}, {"99999999999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        view.SetText(kSpeedField, c.text);
        EXPECT_EQ(calc.SpeedFieldAlert(view), c.red);
    }
    view.SetText(kSpeedField, "4200");
    // The text stays 4200 and only the limit moves: 3 * 4 * 4100 * 13 / 150 = 4264, so the same
    // entry is no longer above it.
    calc.SpinClick(view, kKvSpin, +1);  // maximum 4264
    EXPECT_FALSE(calc.SpeedFieldAlert(view));
}

}  // namespace
}  // namespace quorvex
