/*
 * Checks how the panel takes its shape for each ESC kind, on a PanelModel in place of a real
 * window. LayoutPass sizes and places the window, stretches the command group and shows or hides
 * the turbo group, while the other functions swap, grey or empty the controls themselves. The
 * bottom value is carried between passes: the first one fills it from 0 and later ones reuse it.
 * The window's height also depends on whether the calculator is shown, so a kind's shape has to be
 * set before the pass that sizes the window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "panel/control_ids.h"
#include "panel/panel_layout.h"
#include "support/panel_model.h"

namespace quorvex {
namespace {

using namespace ids;

struct Placed {
    int id;
    Rect rect;
};

// The id goes into the trace, so a failure names the control at fault and not just two rectangles.
void ExpectRects(const PanelModel& view, std::initializer_list<Placed> expected) {
    for (const Placed& p : expected) {
        SCOPED_TRACE(p.id);
        EXPECT_EQ(view.ControlRect(p.id), p.rect);
    }
}

void ExpectVisible(const PanelModel& view, const std::vector<int>& ids, bool visible) {
    for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(view.IsVisible(id), visible);
    }
}

const std::vector<int> kTurboControls = {
    kAdvancedGroup, kTurboTimingLabel, kBoostRpmLabel, kTurboDelayLabel,
    kTurboTimingList, kBoostRpmList, kTurboDelayList};

// The window is centred on a 1920 by 1080 screen from its measures before the pass: the left edge
// uses the old width, and the top uses the recorded bottom less the old top, not kCompactHeight.
TEST(LayoutPass, CompactLayoutBeforeAnyEsc) {
    PanelModel view;
    const Rect start = view.WindowRect();
    // Passed in as 0, this receives the window's original bottom in the first pass.
    int bottom = 0;
    LayoutPass(view, false, 0, bottom);

    EXPECT_EQ(bottom, start.bottom);
    const Rect w = view.WindowRect();
    EXPECT_EQ(w.Width(), kCompactWidth);
    EXPECT_EQ(w.Height(), kCompactHeight);
    EXPECT_EQ(w.left, (1920 - start.Width()) / 2);
    EXPECT_EQ(w.top, (1080 - (bottom - start.top)) / 2);
    ExpectVisible(view, kTurboControls, false);
    // The command group runs down beside the grid, to the last row's bottom;
    // its buttons keep their places.
    ExpectRects(view, {{kCommandGroup, {730, 12, 890, 306}},
                       {kReadButton, {746, 44, 874, 88}},
                       {kSendButton, {746, 100, 874, 144}},
                       {kUpdateButton, {746, 156, 874, 200}},
                       {kProgressBar, {746, 216, 856, 244}},
                       {kStatusField, {746, 216, 874, 244}},
                       {kPercentLabel, {746, 248, 874, 268}}});
}

TEST(LayoutPass, TurboLayoutAfterAKind3Read) {
    PanelModel view;
    int bottom = 0;
    LayoutPass(view, false, 0, bottom);
    const int recorded = bottom;
    view.SetVisible(kBattTypeList, false);  // as a read of an air kind leaves it
    // Taken after the first pass has moved and resized the window, because the second pass starts
    // from this rectangle while still using the bottom recorded earlier.
    const Rect before = view.WindowRect();
    LayoutPass(view, true, 3, bottom);

    EXPECT_EQ(bottom, recorded);
    const Rect w = view.WindowRect();
    EXPECT_EQ(w.Width(), kTurboWidth);
    EXPECT_EQ(w.Height(), kTurboHeight);
    EXPECT_EQ(w.left, (1920 - before.Width()) / 2);
    EXPECT_EQ(w.top, (1080 - (recorded - before.top)) / 2);
    ExpectVisible(view, kTurboControls, true);
    ExpectVisible(view, {kBattTypeLabel, kBattTypeList}, true);
    // The turbo group is a row below the grid; the command group reaches down beside it.
    ExpectRects(view, {{kAdvancedGroup, {14, 320, 714, 410}},
                       {kCommandGroup, {730, 12, 890, 410}},
                       {kReadButton, {746, 44, 874, 88}}});

    // Back to compact for a car of kind 2: the turbo group hides again.
    LayoutPass(view, true, 2, bottom);
    // The command group's bottom goes back from 410 to 306, so its height follows the current
    // layout and does not build up over passes.
    EXPECT_EQ(view.WindowRect().Height(), kCompactHeight);
    ExpectVisible(view, kTurboControls, false);
    EXPECT_EQ(view.ControlRect(kCommandGroup), (Rect{730, 12, 890, 306}));
}

// The calculator's row below the grid makes the window taller for as long
// as the calculator is shown, also when a pass comes without an ESC.
TEST(LayoutPass, CalculatorRowWhileTheCalculatorIsShown) {
    // The calculator's row puts the command group's bottom at 368, between 306 for the compact
    // layout and 410 for the turbo one.
    PanelModel view;
    int bottom = 0;
    LayoutPass(view, false, 0, bottom);
    ShapePanelForKind(view, 4);
    LayoutPass(view, true, 4, bottom);
    EXPECT_EQ(view.WindowRect().Height(), kCalculatorHeight);
    EXPECT_EQ(view.ControlRect(kCommandGroup), (Rect{730, 12, 890, 368}));
    LayoutPass(view, false, 4, bottom);  // a language switch once the ESC is gone
    EXPECT_EQ(view.WindowRect().Height(), kCalculatorHeight);
    // The reshaping is what takes the calculator away; with LayoutPass alone the window would stay
    // at the calculator's height, even for a car.
    ShapePanelForKind(view, 2);
    LayoutPass(view, true, 2, bottom);
    EXPECT_EQ(view.WindowRect().Height(), kCompactHeight);
    EXPECT_EQ(view.WindowRect().Width(), kCompactWidth);
}

// The multirotor's end-point captions, with their units, stay in their
// columns, as does the BEC caption in the battery type's place.
TEST(PanelShapes, EndPointCaptionsKeepTheirColumns) {
    PanelModel view;
    // Read before ShowMultiPanel, so that a caption moved by it would show as a difference.
    const Rect lowCaption = view.ControlRect(kMotorDirLabel);
    ShowMultiPanel(view);
    EXPECT_EQ(view.ControlRect(kMotorDirLabel), lowCaption);
    EXPECT_LE(lowCaption.right, view.ControlRect(kNeutralLabel).left);
    EXPECT_LE(view.ControlRect(kNeutralLabel).right, view.ControlRect(kBattTypeLabel).left);
    EXPECT_EQ(view.ControlRect(kLowEndField), view.ControlRect(kMotorDirList));
    EXPECT_EQ(view.ControlRect(kHighEndField), view.ControlRect(kNeutralList));
    EXPECT_EQ(view.ControlRect(kBecList), view.ControlRect(kBattTypeList));
}

// The turbo layout needs both kind 3 and a present ESC; the kind number alone does not open it.
TEST(LayoutPass, Kind3WithoutAnEscIsCompact) {
    PanelModel view;
    int bottom = 0;
    LayoutPass(view, false, 3, bottom);
    EXPECT_EQ(view.WindowRect().Height(), kCompactHeight);
    ExpectVisible(view, kTurboControls, false);
}

// Kinds 1 and 4 both get the calculator, but the BEC list and its caption show only for kind 4.
// The speed field takes the place of the throttle percent list, so that list hides while its
// caption stays.
TEST(PanelShapes, GearingCalculatorForTheAirKinds) {
    for (std::uint8_t kind : {std::uint8_t{1}, std::uint8_t{4}}) {
        SCOPED_TRACE(kind);
        PanelModel view;
        ShowGearingCalculator(view, kind);
        ExpectVisible(view,
                      {kCellsLabel, kPoleLabel, kKvLabel, kGearLabel, kPinionLabel, kCellsField,
                       kPoleField, kKvField, kGearField, kPinionField, kCellsSpin, kPoleSpin,
                       kKvSpin, kGearSpin, kPinionSpin, kSpeedField},
                      true);
        EXPECT_FALSE(view.IsVisible(kThrottlePercentList));
        EXPECT_TRUE(view.IsVisible(kThrottlePercentLabel));
        EXPECT_EQ(view.IsVisible(kBecList), kind == 4);
        EXPECT_EQ(view.IsVisible(kBecLabel), kind == 4);
        // A later car read leaves the calculator as it is.
        int bottom = 0;
        // Kind 2 has no calculator, yet the pass does not swap the speed field back for the list:
        // that is left to the shaping functions.
        LayoutPass(view, true, 2, bottom);
        EXPECT_TRUE(view.IsVisible(kSpeedField));
        EXPECT_FALSE(view.IsVisible(kThrottlePercentList));
    }
}

// Some lists are greyed where they stand, but the direction and neutral lists are hidden, because
// the end-point fields use the same rectangles. Their captions stay to head those fields.
TEST(PanelShapes, MultiPanel) {
    PanelModel view;
    ShowMultiPanel(view);
    for (int id : {kMotorTimingList, kRunModeList, kCutoffList, kThrottlePercentList,
                   kBattTypeList, kMotorTimingLabel, kRunModeLabel, kCutoffLabel,
                   kThrottlePercentLabel, kBattTypeLabel}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(view.IsEnabled(id));
    }
    for (int id : {kBrakeList, kStartAccList, kDragBrakeList, kThrottleLimitList}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(view.IsEnabled(id));
    }
    ExpectVisible(view, {kMotorDirList, kNeutralList}, false);
    ExpectVisible(view, {kMotorDirLabel, kNeutralLabel}, true);
    ExpectVisible(view, {kLowEndField, kHighEndField, kLowEndSpin, kHighEndSpin}, true);
}

TEST(PanelShapes, UpdateOnlyGreysTheParameterListsAndTwoButtons) {
    PanelModel view;
    DisableParamPanel(view);
    const int greyed[] = {kCutoffList, kRunModeList, kMotorTimingList, kStartAccList,
                          kThrottlePercentList, kThrottleLimitList, kBrakeList, kDragBrakeList,
                          kMotorDirList, kNeutralList, kBattTypeList, kMotorTimingLabel,
                          kRunModeLabel, kCutoffLabel, kThrottlePercentLabel, kStartAccLabel,
                          kBrakeLabel, kMotorDirLabel, kDragBrakeLabel, kThrottleLimitLabel,
                          kNeutralLabel, kBattTypeLabel, kReadButton, kSendButton};
    for (int id : greyed) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(view.IsEnabled(id));
    }
    // The update button has to stay usable in this state, and the turbo, BEC, calculator and
    // end-point controls are outside what DisableParamPanel greys.
    for (int id : {kUpdateButton, kTurboTimingList, kBecList, kSpeedField, kKvSpin,
                   kLowEndField}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(view.IsEnabled(id));
    }
}

// Each list gets one item first, so a count of 1 afterwards means it was left alone. The common
// lists are emptied for every kind tried, 0 and 6 included; the turbo lists need kind 3, the BEC
// list kind 4 and the end-point texts kind 5.
TEST(PanelShapes, EmptyParamListsByKind) {
    const int common[] = {kMotorTimingList, kStartAccList, kRunModeList, kBrakeList,
                          kDragBrakeList, kCutoffList, kThrottleLimitList, kThrottlePercentList,
                          kMotorDirList, kNeutralList, kBattTypeList};
    const int turbo[] = {kTurboDelayList, kBoostRpmList, kTurboTimingList};
    for (std::uint8_t kind = 0; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        PanelModel view;
        for (int id : common) view.ListAppend(id, "x");
        for (int id : turbo) view.ListAppend(id, "x");
        view.ListAppend(kBecList, "x");
        view.SetText(kLowEndField, "1100");
        view.SetText(kHighEndField, "1912");
        EmptyParamLists(view, kind);
        for (int id : common) EXPECT_EQ(view.ListCount(id), 0) << id;
        for (int id : turbo) EXPECT_EQ(view.ListCount(id), kind == 3 ? 0 : 1) << id;
        EXPECT_EQ(view.ListCount(kBecList), kind == 4 ? 0 : 1);
        EXPECT_EQ(view.Text(kLowEndField), kind == 5 ? "" : "1100");
        EXPECT_EQ(view.Text(kHighEndField), kind == 5 ? "" : "1912");
    }
}

}  // namespace
}  // namespace quorvex
