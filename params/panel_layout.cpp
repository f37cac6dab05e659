#include "params/panel_layout.h"

#include <initializer_list>
#include <span>

#include "params/control_ids.h"
#include "base/frames.h"

namespace quorvex {
namespace {

using namespace ids;

void SetVisible(ControlView& view, std::span<const int> controls, bool visible) {
    for (int id : controls) view.SetVisible(id, visible);
}
void SetVisible(ControlView& view, std::initializer_list<int> controls, bool visible) {
    SetVisible(view, std::span<const int>(controls.begin(), controls.size()), visible);
}

void Disable(ControlView& view, std::initializer_list<int> controls) {
    for (int id : controls) view.SetEnabled(id, false);
}

// The turbo group box with its captions and lists.
constexpr int kTurboGroup[] = {
    kAdvancedGroup, kTurboTimingLabel, kBoostRpmLabel, kTurboDelayLabel,
    kTurboTimingList, kBoostRpmList, kTurboDelayList};

// Resizes the window and centres it.  The horizontal centring uses the width
// before the resize and the vertical one the height from the window's top to
// the bottom edge recorded by the first pass, as the tool always placed it.
void PlaceWindow(ControlView& view, int width, int height, int recordedBottom) {
    const Rect before = view.WindowRect();
    const Size screen = view.ScreenSize();
    const int x = (screen.width - (before.right - before.left)) / 2;
    const int y = (screen.height - (recordedBottom - before.top)) / 2;
    view.MoveWindow(x, y, width, height);
}

// Read, Send and Update buttons in one row from Read's edges, then the bar,
// the status field and the percentage label.
void PlaceCommandRow(ControlView& view, int readTop, int readBottom, int sendLeft,
                     int sendRight, int updateLeft, int updateRight, const Rect& bar) {
    const Rect read = view.ControlRect(kReadButton);
    view.MoveControl(kReadButton, {read.left, readTop, read.right, readBottom});
    view.MoveControl(kSendButton, {sendLeft, readTop, sendRight, readBottom});
    view.MoveControl(kUpdateButton, {updateLeft, readTop, updateRight, readBottom});
    view.MoveControl(kProgressBar, bar);
    view.MoveControl(kStatusField, bar);
    view.MoveControl(kPercentLabel, {562, bar.top, 598, bar.bottom});
}

}  // namespace

void LayoutPass(ControlView& view, bool escConnected, std::uint8_t kind,
                int& recordedBottom) {
    const Rect g = view.ControlRect(kAdvancedGroup);  // the turbo group never moves
    // The first pass, at start-up, records the bottom edge; should a turbo
    // pass ever come first it records it as well rather than centre on 0.
    if (recordedBottom == 0) recordedBottom = view.WindowRect().bottom;

    if (escConnected && kind == ESC_CAR_TURBO) {
        SetVisible(view, {kBattTypeLabel, kBattTypeList}, true);
        SetVisible(view, kTurboGroup, true);
        PlaceWindow(view, kTurboWidth, kTurboHeight, recordedBottom);
        view.MoveControl(kCommandGroup, {g.left, g.top + 95, g.right, g.top + 175});
        const Rect read = view.ControlRect(kReadButton);
        const int w = read.Width();
        const int sendLeft = read.right + 20;
        const int updateLeft = sendLeft + w + 20;
        const int barLeft = updateLeft + w + 12 + 20;
        PlaceCommandRow(view, g.top + 120, g.top + 170, sendLeft, sendLeft + w, updateLeft,
                        updateLeft + w + 12, {barLeft, g.top + 136, barLeft + 110, g.top + 159});
        return;
    }

    SetVisible(view, kTurboGroup, false);
    PlaceWindow(view, kCompactWidth, kCompactHeight, recordedBottom);
    view.MoveControl(kCommandGroup, g);
    PlaceCommandRow(view, g.top + 23, g.top + 71, 165, 287, 312, 444,
                    {450, g.top + 39, 560, g.top + 62});
}

void ShowGearingCalculator(ControlView& view, std::uint8_t kind) {
    SetVisible(view,
               {kCellsLabel, kPoleLabel, kKvLabel, kGearLabel, kPinionLabel, kCellsField,
                kPoleField, kKvField, kGearField, kPinionField, kCellsSpin, kPoleSpin, kGearSpin,
                kPinionSpin, kKvSpin, kSpeedField},
               true);
    view.SetVisible(kThrottlePercentList, false);  // the speed field takes its place
    if (kind == ESC_AIR_BEC) SetVisible(view, {kBecLabel, kBecList}, true);
}

void ShowMultiPanel(ControlView& view) {
    Disable(view, {kMotorTimingList, kRunModeList, kCutoffList, kThrottlePercentList,
                   kBattTypeList, kMotorTimingLabel, kRunModeLabel, kCutoffLabel,
                   kThrottlePercentLabel, kBattTypeLabel});
    // Their captions stay and stand above the end-point fields.
    SetVisible(view, {kMotorDirList, kNeutralList}, false);
    SetVisible(view, {kLowEndField, kHighEndField, kLowEndSpin, kHighEndSpin}, true);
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
