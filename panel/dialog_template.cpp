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
constexpr ControlSpec kControls[] = {
    // Header band.
    Plain(kLogo, K::Picture, "", 14, 20, 90, 34),
    Plain(kVersionGroup, K::GroupBox, "Software Version", 119, 6, 89, 47),
    Plain(kEscVersionLabel, K::Label, "ESC ", 124, 22, 24, 9),
    Field(kEscVersionField, 151, 20, 54, 12, kShown, true, false),
    Plain(kLinkVersionLabel, K::Label, "2 IN 1", 123, 40, 27, 9),
    Field(kLinkVersionField, 151, 38, 54, 12, kShown, true, false),
    Plain(kStatusGroup, K::GroupBox, "Connection Status", 211, 7, 89, 47),
    Plain(kLampAnchor, K::Frame, "", 230, 23, 18, 15, kHidden),
    Plain(kUsbLampLabel, K::Label, "USB Device", 256, 22, 41, 9),
    Plain(kEscLampLabel, K::Label, "ESC Device", 256, 41, 41, 9),

    // Parameter panel: caption label above each list.
    Plain(kMotorTimingLabel, K::Label, "1.Motor Timing", 15, 64, 84, 9),
    Plain(kMotorTimingList, K::DropList, "", 15, 76, 76, 15),
    Plain(kRunModeLabel, K::Label, "3.Runing Mode", 101, 64, 153, 9),
    Plain(kRunModeList, K::DropList, "", 101, 76, 153, 15),

    Plain(kStartAccLabel, K::Label, "2.Initial Acceleration", 15, 95, 84, 9),
    Plain(kStartAccList, K::DropList, "", 15, 107, 76, 15),
    Plain(kBrakeLabel, K::Label, "4.Percentage Braking", 101, 95, 86, 9),
    Plain(kBrakeList, K::DropList, "", 101, 107, 76, 15),
    // The BEC caption of the air kinds takes the room up to the right edge.
    Plain(kMotorDirLabel, K::Label, "9.Motor Rotation", 190, 95, 64, 9),
    Plain(kMotorDirList, K::DropList, "", 190, 107, 64, 15),
    Plain(kBecLabel, K::Label, "12.BEC VOL", 257, 95, 50, 9, kHidden),
    Plain(kBecList, K::DropList, "", 257, 107, 47, 15, kHidden),

    Plain(kDragBrakeLabel, K::Label, "5.Percentage Drag Brake ", 15, 124, 84, 9),
    Plain(kDragBrakeList, K::DropList, "", 15, 136, 76, 15),
    Plain(kThrottleLimitLabel, K::Label, "7.Throttle Limit", 101, 124, 84, 9),
    Plain(kThrottleLimitList, K::DropList, "", 101, 136, 76, 15),
    // Wide enough for the multirotor's end-point caption with its unit.
    Plain(kNeutralLabel, K::Label, "10.Neutral Range", 187, 124, 117, 9),
    Plain(kNeutralList, K::DropList, "", 187, 136, 69, 15),

    Plain(kCutoffLabel, K::Label, "6.Cut-off Voltage", 16, 155, 82, 9),
    Plain(kCutoffList, K::DropList, "", 16, 167, 76, 15),
    Plain(kThrottlePercentLabel, K::Label, "8.Throttle Percent ", 100, 155, 86, 9),
    Plain(kThrottlePercentList, K::DropList, "", 100, 167, 76, 15),
    Plain(kBattTypeLabel, K::Label, "11.Battery Type", 189, 155, 80, 9),
    Plain(kBattTypeList, K::DropList, "", 189, 167, 68, 12),

    Plain(kAdvancedGroup, K::GroupBox, "Advanced Parameter", 7, 195, 304, 43),
    Plain(kTurboTimingLabel, K::Label, "11.Turbo Timing", 14, 208, 90, 9),
    Plain(kTurboTimingList, K::DropList, "", 14, 220, 76, 15),
    Plain(kBoostRpmLabel, K::Label, "12.Boost Start RPM", 110, 208, 100, 9),
    Plain(kBoostRpmList, K::DropList, "", 110, 220, 76, 15),
    Plain(kTurboDelayLabel, K::Label, "13.Turbo Delay", 215, 208, 90, 9),
    Plain(kTurboDelayList, K::DropList, "", 215, 220, 76, 15),

    // Number fields, hidden until a kind shows them.
    Field(kSpeedField, 100, 167, 76, 12, kHidden, false, true),
    // The calculator's five fields side by side, each with room for its
    // caption and for its largest number beside the spin button.
    Plain(kCellsLabel, K::Label, "Cells", 188, 156, 19, 9, kHidden),
    Field(kCellsField, 188, 168, 18, 12, kHidden, false, false),
    Spin(kCellsSpin, 188, 168, 18, 12, kCellsField),
    Plain(kPoleLabel, K::Label, "Pole", 207, 156, 17, 9, kHidden),
    Field(kPoleField, 207, 168, 17, 12, kHidden, false, false),
    Spin(kPoleSpin, 207, 168, 17, 12, kPoleField),
    Plain(kKvLabel, K::Label, "M_KV", 225, 156, 35, 9, kHidden),
    Field(kKvField, 225, 168, 35, 12, kHidden, false, true),
    Spin(kKvSpin, 225, 168, 35, 12, kKvField),
    Plain(kGearLabel, K::Label, "Gear", 261, 156, 22, 9, kHidden),
    Field(kGearField, 261, 168, 22, 12, kHidden, false, true),
    Spin(kGearSpin, 261, 168, 22, 12, kGearField),
    Plain(kPinionLabel, K::Label, "Pinion", 284, 156, 22, 9, kHidden),
    Field(kPinionField, 284, 168, 22, 12, kHidden, false, true),
    Spin(kPinionSpin, 284, 168, 22, 12, kPinionField),
    Field(kLowEndField, 190, 106, 66, 13, kHidden, true, true),
    Spin(kLowEndSpin, 190, 106, 66, 13, kLowEndField),
    Field(kHighEndField, 189, 135, 67, 12, kHidden, true, true),
    Spin(kHighEndSpin, 189, 135, 67, 12, kHighEndField),

    // Command band.  The bar shares the status field's place and is shown
    // only while an image is transferred.
    Plain(kCommandGroup, K::GroupBox, "ControlLer Command", 7, 248, 304, 43),
    Plain(kReadButton, K::PushButton, "Read Setting", 12, 259, 60, 25),
    Plain(kSendButton, K::PushButton, "Send Setting", 80, 259, 60, 25),
    Plain(kUpdateButton, K::PushButton, "ESC Update", 144, 259, 62, 25),
    Plain(kProgressBar, K::ProgressBar, "", 224, 265, 57, 14, kHidden),
    Field(kStatusField, 223, 266, 58, 14, kShown, true, false),
    Plain(kPercentLabel, K::Label, "", 283, 268, 16, 10),
    Plain(kLinkUpdateButton, K::PushButton, "2 IN 1 Update", 272, 58, 6, 25, kHidden),
};

}  // namespace

std::span<const ControlSpec> DialogTemplate() { return kControls; }

}  // namespace quorvex
