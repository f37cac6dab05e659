#include <gtest/gtest.h>

#include <vector>

#include "panel/control_ids.h"
#include "panel/panel_layout.h"
#include "params/panel_model.h"

namespace quorvex {
namespace {

using namespace ids;

struct Placed {
    int id;
    Rect rect;
};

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

TEST(LayoutPass, CompactLayoutBeforeAnyEsc) {
    PanelModel view;
    const Rect start = view.WindowRect();
    int bottom = 0;
    LayoutPass(view, false, 0, bottom);

    EXPECT_EQ(bottom, start.bottom);
    const Rect w = view.WindowRect();
    EXPECT_EQ(w.Width(), kCompactWidth);
    EXPECT_EQ(w.Height(), kCompactHeight);
    EXPECT_EQ(w.left, (1920 - start.Width()) / 2);
    EXPECT_EQ(w.top, (1080 - (bottom - start.top)) / 2);
    ExpectVisible(view, kTurboControls, false);
    // The command group takes the place of the turbo group (14, 390, 622, 476).
    ExpectRects(view, {{kCommandGroup, {14, 390, 622, 476}},
                       {kReadButton, {24, 413, 144, 461}},
                       {kSendButton, {165, 413, 287, 461}},
                       {kUpdateButton, {312, 413, 444, 461}},
                       {kProgressBar, {450, 429, 560, 452}},
                       {kStatusField, {450, 429, 560, 452}},
                       {kPercentLabel, {562, 429, 598, 452}}});
}

TEST(LayoutPass, TurboLayoutAfterAKind3Read) {
    PanelModel view;
    int bottom = 0;
    LayoutPass(view, false, 0, bottom);
    const int recorded = bottom;
    view.SetVisible(kBattTypeList, false);  // as a read of an air kind leaves it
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
    // Group box 1057 95 pixels below the top of 1054; buttons 120 wide + 20 apart.
    ExpectRects(view, {{kCommandGroup, {14, 485, 622, 565}},
                       {kReadButton, {24, 510, 144, 560}},
                       {kSendButton, {164, 510, 284, 560}},
                       {kUpdateButton, {304, 510, 436, 560}},
                       {kProgressBar, {456, 526, 566, 549}},
                       {kStatusField, {456, 526, 566, 549}},
                       // Right of the status field, which reaches past 562 here.
                       {kPercentLabel, {568, 526, 604, 549}}});

    // Back to compact for a car of kind 2: the turbo group hides again.
    LayoutPass(view, true, 2, bottom);
    EXPECT_EQ(view.WindowRect().Height(), kCompactHeight);
    ExpectVisible(view, kTurboControls, false);
    EXPECT_EQ(view.ControlRect(kCommandGroup), (Rect{14, 390, 622, 476}));
}

// The multirotor's lower end-point caption takes its row's free room; an
// air ESC with BEC read later puts its own caption there, so the end-point
// caption gives the room back.
TEST(PanelShapes, EndPointCaptionWidensUntilTheBecCaptionNeedsTheRoom) {
    PanelModel view;
    const Rect plain = view.ControlRect(kMotorDirLabel);
    EXPECT_LE(plain.right, view.ControlRect(kBecLabel).left);
    ShowMultiPanel(view);
    EXPECT_EQ(view.ControlRect(kMotorDirLabel), (Rect{plain.left, plain.top, 608, plain.bottom}));
    ShowGearingCalculator(view, 1);  // no BEC caption: the wide one may stay
    ShowGearingCalculator(view, 4);
    EXPECT_EQ(view.ControlRect(kMotorDirLabel), plain);
}

TEST(LayoutPass, Kind3WithoutAnEscIsCompact) {
    PanelModel view;
    int bottom = 0;
    LayoutPass(view, false, 3, bottom);
    EXPECT_EQ(view.WindowRect().Height(), kCompactHeight);
    ExpectVisible(view, kTurboControls, false);
}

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
        LayoutPass(view, true, 2, bottom);
        EXPECT_TRUE(view.IsVisible(kSpeedField));
        EXPECT_FALSE(view.IsVisible(kThrottlePercentList));
    }
}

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
    for (int id : {kUpdateButton, kTurboTimingList, kBecList, kSpeedField, kKvSpin,
                   kLowEndField}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(view.IsEnabled(id));
    }
}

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
