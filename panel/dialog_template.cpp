#include "panel/dialog_template.h"

#include <iterator>

#include "panel/control_ids.h"

namespace quorvex {
namespace {

using K = ControlKind;
using namespace ids;

// Shorthands for the table below: visible/hidden, read-only, digits-only.
constexpr bool kShown = true, kHidden = false;

constexpr ControlSpec Plain(int id, K kind, const char* caption, int x, int y, int w, int h,
                            bool visible = kShown) {
    return {id, kind, caption, x, y, w, h, visible, false, false, 0};
}
constexpr ControlSpec Field(int id, int x, int y, int w, int h, bool visible, bool readOnly,
                            bool digitsOnly) {
    return {id, K::Edit, "", x, y, w, h, visible, readOnly, digitsOnly, 0};
}
// A spin button sits over the right end of its field, as an auto-buddy
// up-down control does, 9 units wide and as tall as the field.
constexpr ControlSpec Spin(int id, int buddyX, int buddyY, int buddyW, int buddyH, int buddy) {
    return {id, K::SpinButton, "", buddyX + buddyW - 9, buddyY, 9, buddyH, false, false, false,
            buddy};
}

// Creation (tab) order of the window's controls.  Positions in dialog units.
// The parameters stand in a grid of four columns 88 units apart and rows 31
// units apart, in the order of their numbers; the command group runs down the
// right-hand side, so that every kind fits a laptop's screen.
constexpr ControlSpec kControls[] = {
    // Header band: both group boxes from the same top, as wide as the grid.
    Plain(kLogo, K::Picture, "", 14, 20, 90, 34),
    Plain(kVersionGroup, K::GroupBox, "Software Version", 119, 6, 112, 48),
    Plain(kEscVersionLabel, K::Label, "ESC ", 127, 22, 26, 9),
    Field(kEscVersionField, 155, 20, 70, 12, kShown, true, false),
    Plain(kLinkVersionLabel, K::Label, "2 IN 1", 127, 38, 26, 9),
    Field(kLinkVersionField, 155, 36, 70, 12, kShown, true, false),
    Plain(kStatusGroup, K::GroupBox, "Connection Status", 239, 6, 118, 48),
    // The lamps stand at the anchor's left edge, each beside its label.
    Plain(kLampAnchor, K::Frame, "", 249, 22, 10, 9, kHidden),
    Plain(kUsbLampLabel, K::Label, "USB Device", 265, 22, 86, 9),
    Plain(kEscLampLabel, K::Label, "ESC Device", 265, 38, 86, 9),

    // Parameter grid: a caption above each list, both as wide as a column.
    Plain(kMotorTimingLabel, K::Label, "1.Motor Timing", 15, 64, 86, 9),
    Plain(kMotorTimingList, K::DropList, "", 15, 76, 78, 15),
    Plain(kStartAccLabel, K::Label, "2.Initial Acceleration", 103, 64, 86, 9),
    Plain(kStartAccList, K::DropList, "", 103, 76, 78, 15),
    // The run modes' texts are the longest: two columns.
    Plain(kRunModeLabel, K::Label, "3.Runing Mode", 191, 64, 166, 9),
    Plain(kRunModeList, K::DropList, "", 191, 76, 166, 15),

    Plain(kBrakeLabel, K::Label, "4.Percentage Braking", 15, 95, 86, 9),
    Plain(kBrakeList, K::DropList, "", 15, 107, 78, 15),
    Plain(kDragBrakeLabel, K::Label, "5.Percentage Drag Brake ", 103, 95, 86, 9),
    Plain(kDragBrakeList, K::DropList, "", 103, 107, 78, 15),
    Plain(kCutoffLabel, K::Label, "6.Cut-off Voltage", 191, 95, 86, 9),
    Plain(kCutoffList, K::DropList, "", 191, 107, 78, 15),
    Plain(kThrottleLimitLabel, K::Label, "7.Throttle Limit", 279, 95, 78, 9),
    Plain(kThrottleLimitList, K::DropList, "", 279, 107, 78, 15),

    Plain(kThrottlePercentLabel, K::Label, "8.Throttle Percent ", 15, 126, 86, 9),
    Plain(kThrottlePercentList, K::DropList, "", 15, 138, 78, 15),
    Plain(kMotorDirLabel, K::Label, "9.Motor Rotation", 103, 126, 86, 9),
    Plain(kMotorDirList, K::DropList, "", 103, 138, 78, 15),
    Plain(kNeutralLabel, K::Label, "10.Neutral Range", 191, 126, 86, 9),
    Plain(kNeutralList, K::DropList, "", 191, 138, 78, 15),
    Plain(kBattTypeLabel, K::Label, "11.Battery Type", 279, 126, 78, 9),
    Plain(kBattTypeList, K::DropList, "", 279, 138, 78, 15),
    // The air kinds have no battery type: the BEC voltage takes its place.
    Plain(kBecLabel, K::Label, "12.BEC VOL", 279, 126, 78, 9, kHidden),
    Plain(kBecList, K::DropList, "", 279, 138, 78, 15, kHidden),

    // A row below the grid for the turbo kind, in its group box.
    Plain(kAdvancedGroup, K::GroupBox, "Advanced Parameter", 7, 160, 350, 45),
    Plain(kTurboTimingLabel, K::Label, "11.Turbo Timing", 15, 173, 86, 9),
    Plain(kTurboTimingList, K::DropList, "", 15, 185, 78, 15),
    Plain(kBoostRpmLabel, K::Label, "12.Boost Start RPM", 103, 173, 86, 9),
    Plain(kBoostRpmList, K::DropList, "", 103, 185, 78, 15),
    Plain(kTurboDelayLabel, K::Label, "13.Turbo Delay", 191, 173, 86, 9),
    Plain(kTurboDelayList, K::DropList, "", 191, 185, 78, 15),

    // Number fields, hidden until a kind shows them; each as tall as a list.
    Field(kSpeedField, 15, 138, 78, 15, kHidden, false, true),
    // The calculator's five fields side by side in a row below the grid,
    // under the speed they bound, each with room for its caption and for its
    // largest number beside the spin button.
    Plain(kCellsLabel, K::Label, "Cells", 15, 157, 20, 9, kHidden),
    Field(kCellsField, 15, 169, 20, 15, kHidden, false, false),
    Spin(kCellsSpin, 15, 169, 20, 15, kCellsField),
    Plain(kPoleLabel, K::Label, "Pole", 37, 157, 24, 9, kHidden),
    Field(kPoleField, 37, 169, 24, 15, kHidden, false, false),
    Spin(kPoleSpin, 37, 169, 24, 15, kPoleField),
    Plain(kKvLabel, K::Label, "M_KV", 63, 157, 40, 9, kHidden),
    Field(kKvField, 63, 169, 40, 15, kHidden, false, true),
    Spin(kKvSpin, 63, 169, 40, 15, kKvField),
    Plain(kGearLabel, K::Label, "Gear", 105, 157, 26, 9, kHidden),
    Field(kGearField, 105, 169, 26, 15, kHidden, false, true),
    Spin(kGearSpin, 105, 169, 26, 15, kGearField),
    Plain(kPinionLabel, K::Label, "Pinion", 133, 157, 28, 9, kHidden),
    Field(kPinionField, 133, 169, 28, 15, kHidden, false, true),
    Spin(kPinionSpin, 133, 169, 28, 15, kPinionField),
    // The multirotor's end points in the places of lists 9 and 10.
    Field(kLowEndField, 103, 138, 78, 15, kHidden, true, true),
    Spin(kLowEndSpin, 103, 138, 78, 15, kLowEndField),
    Field(kHighEndField, 191, 138, 78, 15, kHidden, true, true),
    Spin(kHighEndSpin, 191, 138, 78, 15, kHighEndField),

    // Command group down the right-hand side; the layout pass gives it the
    // panel's height.  The bar shares the status field's place and is shown
    // only while an image is transferred, its percentage below it.
    Plain(kCommandGroup, K::GroupBox, "ControlLer Command", 365, 6, 80, 147),
    Plain(kReadButton, K::PushButton, "Read Setting", 373, 22, 64, 22),
    Plain(kSendButton, K::PushButton, "Send Setting", 373, 50, 64, 22),
    Plain(kUpdateButton, K::PushButton, "ESC Update", 373, 78, 64, 22),
    // The bar is 110 pixels wide at two pixels to a unit, its fill counted in them.
    Plain(kProgressBar, K::ProgressBar, "", 373, 108, 55, 14, kHidden),
    Field(kStatusField, 373, 108, 64, 14, kShown, true, false),
    Plain(kPercentLabel, K::Label, "", 373, 124, 64, 10),
    Plain(kLinkUpdateButton, K::PushButton, "2 IN 1 Update", 365, 140, 6, 10, kHidden),
};

}  // namespace

std::span<const ControlSpec> DialogTemplate() { return kControls; }

}  // namespace quorvex
