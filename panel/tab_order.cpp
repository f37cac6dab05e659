#include "panel/tab_order.h"

#include "panel/control_ids.h"

namespace quorvex {
namespace {

using namespace ids;

constexpr int kTabOrder[] = {
    kMotorTimingList, kRunModeList,
    kStartAccList, kBrakeList, kMotorDirList, kLowEndField, kBecList,
    kDragBrakeList, kThrottleLimitList, kNeutralList, kHighEndField,
    kCutoffList, kThrottlePercentList, kSpeedField, kBattTypeList,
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
