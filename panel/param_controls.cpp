/*
 * Ties each parameter to the window controls that show it, through one constant table scanned from
 * the top in both directions. ControlOf and CaptionOf go from a parameter to a control number and
 * give 0 when no row matches. ParamShownIn goes the other way without regard to the ESC kind, and
 * FindParamByControl then narrows its answer to the parameters one kind has.
 */
#include "panel/param_controls.h"

#include "panel/control_ids.h"

namespace quorvex {
namespace {

using namespace ids;

struct Controls {
    ParamId id;
    int control;
    int caption;
};

constexpr Controls kControls[] = {
    {ParamId::MotorTiming, kMotorTimingList, kMotorTimingLabel},
    {ParamId::StartMode, kStartAccList, kStartAccLabel},
    {ParamId::RunMode, kRunModeList, kRunModeLabel},
    {ParamId::Brake, kBrakeList, kBrakeLabel},
    {ParamId::DragBrake, kDragBrakeList, kDragBrakeLabel},
    {ParamId::Cutoff, kCutoffList, kCutoffLabel},
    {ParamId::ThrottleLimit, kThrottleLimitList, kThrottleLimitLabel},
    {ParamId::ThrottlePercent, kThrottlePercentList, kThrottlePercentLabel},
    {ParamId::MotorDirection, kMotorDirList, kMotorDirLabel},
    {ParamId::Neutral, kNeutralList, kNeutralLabel},
    {ParamId::BatteryType, kBattTypeList, kBattTypeLabel},
    {ParamId::TurboTiming, kTurboTimingList, kTurboTimingLabel},
    {ParamId::BoostRpm, kBoostRpmList, kBoostRpmLabel},
    {ParamId::TurboDelay, kTurboDelayList, kTurboDelayLabel},
    {ParamId::Bec, kBecList, kBecLabel},
    {ParamId::Speed, kSpeedField, 0},
    {ParamId::LowEnd, kLowEndField, 0},
    {ParamId::HighEnd, kHighEndField, 0},
};

const Controls* Find(ParamId id) {
    for (const Controls& c : kControls)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

int ControlOf(ParamId id) {
    const Controls* c = Find(id);
    return c ? c->control : 0;
}

// A number has 0 here, so callers pass its spec's row: the speed's caption is found through
// ThrottlePercent, not through Speed.
int CaptionOf(ParamId row) {
    const Controls* c = Find(row);
    return c ? c->caption : 0;
}

std::optional<ParamId> ParamShownIn(int control) {
    for (const Controls& c : kControls)
        if (c.control == control) return c.id;
    return std::nullopt;
}

// A control can be known and still give nullptr: kBecList stands for Bec, which the car kinds'
// tables lack.
const ParamSpec* FindParamByControl(std::uint8_t kind, int control) {
    const std::optional<ParamId> id = ParamShownIn(control);
    return id ? FindParam(kind, *id) : nullptr;
}

}  // namespace quorvex
