#include "panel/tab_order.h"

#include "panel/control_ids.h"

namespace quorvex {
namespace {

using namespace ids;

// The grid as it reads, row by row, left to right: each parameter in number
// order, a field beside the list whose place it takes (only one of the two
// is shown); then the calculator and the turbo rows, the commands, and the
// fields that only show.
constexpr int kTabOrder[] = {
    kMotorTimingList, kStartAccList, kRunModeList,
    kBrakeList, kDragBrakeList, kCutoffList, kThrottleLimitList,
    kThrottlePercentList, kSpeedField, kMotorDirList, kLowEndField, kNeutralList, kHighEndField,
    kBattTypeList, kBecList,
    kCellsField, kPoleField, kKvField, kGearField, kPinionField,
    kTurboTimingList, kBoostRpmList, kTurboDelayList,
    kReadButton, kSendButton, kUpdateButton,
    kStatusField, kEscVersionField, kLinkVersionField,
};

}  // namespace

std::span<const int> TabOrder() { return kTabOrder; }

int FirstInputControl(const ControlView& view) {
    for (int id : kTabOrder)
        if (view.IsVisible(id) && view.IsEnabled(id)) return id;
    return 0;
}

}  // namespace quorvex
