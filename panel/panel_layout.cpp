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

// The width in dialog units that caption 1059 takes above the multirotor's
// end-point field: up to the groups' inner edge.
constexpr int kWideMotorDirLabelUnits = 114;

// Gives a caption its template width, or widthUnits when not 0, its right
// edge mapped as the controls' edges are.
void SetLabelWidth(ControlView& view, int id, int widthUnits = 0) {
    for (const ControlSpec& spec : DialogTemplate()) {
        if (spec.id != id) continue;
        const Rect r = view.ControlRect(id);
        const int units = widthUnits != 0 ? widthUnits : spec.width;
        view.MoveControl(id, {r.left, r.top, (spec.x + units) * view.DialogBaseUnits().width / 4, r.bottom});
        return;
    }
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

// The layout's pixel numbers are those of the template's font at 96 dpi, two
// pixels to a dialog unit; other fonts and resolutions scale them.
struct Scale {
    Size units;
    int X(int pixels) const { return pixels * units.width / 8; }
    int Y(int pixels) const { return pixels * units.height / 16; }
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

// Read, Send and Update buttons in one row from Read's edges, then the bar,
// the status field and the percentage label.
void PlaceCommandRow(ControlView& view, const Scale& s, int readTop, int readBottom,
                     int sendLeft, int sendRight, int updateLeft, int updateRight,
                     const Rect& bar) {
    const Rect read = view.ControlRect(kReadButton);
    view.MoveControl(kReadButton, {read.left, readTop, read.right, readBottom});
    view.MoveControl(kSendButton, {sendLeft, readTop, sendRight, readBottom});
    view.MoveControl(kUpdateButton, {updateLeft, readTop, updateRight, readBottom});
    view.MoveControl(kProgressBar, bar);
    view.MoveControl(kStatusField, bar);
    // The percentage stands right of the bar, which the turbo row puts further right.
    const int percentLeft = std::max(s.X(562), bar.right + s.X(2));
    view.MoveControl(kPercentLabel, {percentLeft, bar.top, percentLeft + s.X(36), bar.bottom});
}

}  // namespace

void LayoutPass(ControlView& view, bool escConnected, std::uint8_t kind,
                int& recordedBottom) {
    const Rect g = view.ControlRect(kAdvancedGroup);  // the turbo group never moves
    const Scale s{view.DialogBaseUnits()};
    // The client area is as wide as the template and ends a little below the
    // command group.
    const int clientWidth = s.X(kTemplateWidthUnits * kPixelsPerDialogUnit);
    const int margin = s.Y(6);
    // The first pass, at start-up, records the bottom edge; should a turbo
    // pass ever come first it records it as well rather than centre on 0.
    if (recordedBottom == 0) recordedBottom = view.WindowRect().bottom;

    if (escConnected && kind == ESC_CAR_TURBO) {
        SetVisible(view, {kBattTypeLabel, kBattTypeList}, true);
        SetVisible(view, kTurboGroup, true);
        const int commandBottom = g.top + s.Y(175);
        PlaceWindow(view, clientWidth, commandBottom + margin, recordedBottom);
        view.MoveControl(kCommandGroup, {g.left, g.top + s.Y(95), g.right, commandBottom});
        const Rect read = view.ControlRect(kReadButton);
        const int w = read.Width();
        const int sendLeft = read.right + s.X(20);
        const int updateLeft = sendLeft + w + s.X(20);
        const int barLeft = updateLeft + w + s.X(12) + s.X(20);
        PlaceCommandRow(view, s, g.top + s.Y(120), g.top + s.Y(170), sendLeft, sendLeft + w,
                        updateLeft, updateLeft + w + s.X(12),
                        {barLeft, g.top + s.Y(136), barLeft + s.X(110), g.top + s.Y(159)});
        return;
    }

    SetVisible(view, kTurboGroup, false);
    PlaceWindow(view, clientWidth, g.bottom + margin, recordedBottom);
    view.MoveControl(kCommandGroup, g);
    PlaceCommandRow(view, s, g.top + s.Y(23), g.top + s.Y(71), s.X(165), s.X(287), s.X(312),
                    s.X(444), {s.X(450), g.top + s.Y(39), s.X(560), g.top + s.Y(62)});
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
        // The BEC caption stands where a multirotor's end-point caption reached.
        SetLabelWidth(view, kMotorDirLabel);
    }
}

void ShowMultiPanel(ControlView& view) {
    for (int id : kMultiGreyed) view.SetEnabled(id, false);
    // Their captions stay and stand above the end-point fields; the lower
    // one's, with its unit, takes the free room of its row.
    SetVisible(view, {kMotorDirList, kNeutralList}, false);
    SetLabelWidth(view, kMotorDirLabel, kWideMotorDirLabelUnits);
    SetVisible(view, {kLowEndField, kHighEndField, kLowEndSpin, kHighEndSpin}, true);
}

void ShapePanelForKind(ControlView& view, std::uint8_t kind) {
    for (int id : kKindShown) view.SetVisible(id, TemplateVisible(id));
    for (int id : kMultiGreyed) view.SetEnabled(id, true);
    SetLabelWidth(view, kMotorDirLabel);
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
