#include "panel/panel_layout.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"

namespace quorvex {
namespace {

using namespace ids;

void SetVisible(ControlView& view, std::span<const int> controls, bool visible) {
    for (int id : controls) view.SetVisible(id, visible);
}
void SetVisible(ControlView& view, std::initializer_list<int> controls, bool visible) {
    SetVisible(view, std::span<const int>(controls.begin(), controls.size()), visible);
}

// The turbo group box with its captions and lists.
constexpr int kTurboGroup[] = {
    kAdvancedGroup, kTurboTimingLabel, kBoostRpmLabel, kTurboDelayLabel,
    kTurboTimingList, kBoostRpmList, kTurboDelayList};

// Shown or hidden by one kind and not another, as the template has them.
constexpr int kKindShown[] = {
    kCellsLabel, kPoleLabel, kKvLabel, kGearLabel, kPinionLabel, kCellsField, kPoleField,
    kKvField, kGearField, kPinionField, kCellsSpin, kPoleSpin, kGearSpin, kPinionSpin, kKvSpin,
    kSpeedField, kThrottlePercentList, kBecLabel, kBecList, kBattTypeLabel, kBattTypeList,
    kMotorDirList, kNeutralList, kLowEndField, kHighEndField, kLowEndSpin, kHighEndSpin};
// Greyed by the multirotor's panel.
constexpr int kMultiGreyed[] = {
    kMotorTimingList, kRunModeList, kCutoffList, kThrottlePercentList, kBattTypeList,
    kMotorTimingLabel, kRunModeLabel, kCutoffLabel, kThrottlePercentLabel, kBattTypeLabel};

bool TemplateVisible(int id) {
    for (const ControlSpec& spec : DialogTemplate())
        if (spec.id == id) return spec.visible;
    return false;
}

// Dialog units to pixels, each edge on its own, as the window maps the template.
struct Scale {
    Size units;
    int X(int dialogUnits) const { return dialogUnits * units.width / 4; }
    int Y(int dialogUnits) const { return dialogUnits * units.height / 8; }
};

// Sizes the window for a client area of clientWidth x clientHeight pixels
// and centres it.  The horizontal centring uses the width before the resize
// and the vertical one the height from the window's top to the bottom edge
// recorded by the first pass, as the tool always placed it, but never above
// or left of the screen.
void PlaceWindow(ControlView& view, int clientWidth, int clientHeight, int recordedBottom) {
    const Rect before = view.WindowRect();
    const Size screen = view.ScreenSize();
    const Size frame = view.NonClientSize();
    // A window larger than the screen keeps its title bar and menu on it.
    const int x = std::max(0, (screen.width - (before.right - before.left)) / 2);
    const int y = std::max(0, (screen.height - (recordedBottom - before.top)) / 2);
    view.MoveWindow(x, y, clientWidth + frame.width, clientHeight + frame.height);
}

}  // namespace

void LayoutPass(ControlView& view, bool escConnected, std::uint8_t kind,
                int& recordedBottom) {
    const Scale s{view.DialogBaseUnits()};
    // The first pass, at start-up, records the bottom edge; should a turbo
    // pass ever come first it records it as well rather than centre on 0.
    if (recordedBottom == 0) recordedBottom = view.WindowRect().bottom;

    const bool turbo = escConnected && kind == ESC_CAR_TURBO;
    if (turbo) SetVisible(view, {kBattTypeLabel, kBattTypeList}, true);
    SetVisible(view, kTurboGroup, turbo);
    // The calculator's row stays as long as its fields are shown.
    const int bottom = BottomUnits(turbo                        ? PanelRows::Turbo
                                   : view.IsVisible(kCellsField) ? PanelRows::Calculator
                                                                 : PanelRows::Grid);
    PlaceWindow(view, s.X(kTemplateWidthUnits), s.Y(bottom + kBottomMarginUnits), recordedBottom);
    // The command group runs down beside the whole panel.
    const Rect group = view.ControlRect(kCommandGroup);
    view.MoveControl(kCommandGroup, {group.left, group.top, group.right, s.Y(bottom)});
}

void ShowGearingCalculator(ControlView& view, std::uint8_t kind) {
    SetVisible(view,
               {kCellsLabel, kPoleLabel, kKvLabel, kGearLabel, kPinionLabel, kCellsField,
                kPoleField, kKvField, kGearField, kPinionField, kCellsSpin, kPoleSpin, kGearSpin,
                kPinionSpin, kKvSpin, kSpeedField},
               true);
    view.SetVisible(kThrottlePercentList, false);  // the speed field takes its place
    if (kind == ESC_AIR_BEC) {
        SetVisible(view, {kBecLabel, kBecList}, true);
    }
}

void ShowMultiPanel(ControlView& view) {
    for (int id : kMultiGreyed) view.SetEnabled(id, false);
    // Their captions stay and stand above the end-point fields.
    SetVisible(view, {kMotorDirList, kNeutralList}, false);
    SetVisible(view, {kLowEndField, kHighEndField, kLowEndSpin, kHighEndSpin}, true);
}

void ShapePanelForKind(ControlView& view, std::uint8_t kind) {
    for (int id : kKindShown) view.SetVisible(id, TemplateVisible(id));
    for (int id : kMultiGreyed) view.SetEnabled(id, true);
    if (kind == ESC_AIR || kind == ESC_AIR_BEC) {
        ShowGearingCalculator(view, kind);
        // The air kinds have no battery type; its place goes to the calculator.
        SetVisible(view, {kBattTypeLabel, kBattTypeList}, false);
    } else if (kind == ESC_MULTI) {
        ShowMultiPanel(view);
    }
}

// The panel of an ESC that holds only its loader: nothing there can be read or written.
constexpr int kLoaderOnlyGreyed[] = {
    kCutoffList, kRunModeList, kMotorTimingList, kStartAccList, kThrottlePercentList,
    kThrottleLimitList, kBrakeList, kDragBrakeList, kMotorDirList, kNeutralList, kBattTypeList,
    kMotorTimingLabel, kRunModeLabel, kCutoffLabel, kThrottlePercentLabel, kStartAccLabel,
    kBrakeLabel, kMotorDirLabel, kDragBrakeLabel, kThrottleLimitLabel, kNeutralLabel,
    kBattTypeLabel, kReadButton, kSendButton};

void DisableParamPanel(ControlView& view) {
    for (int id : kLoaderOnlyGreyed) view.SetEnabled(id, false);
}

void EnableParamPanel(ControlView& view) {
    for (int id : kLoaderOnlyGreyed) view.SetEnabled(id, true);
}

void EmptyParamLists(ControlView& view, std::uint8_t kind) {
    for (int id : {kMotorTimingList, kStartAccList, kRunModeList, kBrakeList, kDragBrakeList,
                   kCutoffList, kThrottleLimitList, kThrottlePercentList, kMotorDirList,
                   kNeutralList, kBattTypeList}) {
        view.ListClear(id);
    }
    switch (kind) {
        case ESC_CAR_TURBO:
            for (int id : {kTurboDelayList, kBoostRpmList, kTurboTimingList}) view.ListClear(id);
            break;
        case ESC_AIR_BEC:
            view.ListClear(kBecList);
            break;
        case ESC_MULTI:
            view.SetText(kLowEndField, "");
            view.SetText(kHighEndField, "");
            break;
        default:
            break;
    }
}

}  // namespace quorvex
