// The parameters by what they set, whatever the kind whose ESC stores them:
// the fifteen list parameters, then the three numbers.  The window's panel
// shows each in a control of its own (panel/param_controls.h).
#pragma once

#include <cstdint>

namespace quorvex {

enum class ParamId : std::uint8_t {
    MotorTiming,
    StartMode,
    RunMode,          // the running mode of a car, the flight mode of an aircraft
    Brake,            // the multirotor's active braking too
    DragBrake,
    Cutoff,
    ThrottleLimit,
    ThrottlePercent,  // the car's reverse force
    MotorDirection,
    Neutral,
    BatteryType,
    TurboTiming,
    BoostRpm,
    TurboDelay,
    Bec,
    Speed,    // the air kinds' speed, a ratio of the gearing maximum
    LowEnd,   // the multirotor's lower end point
    HighEnd,  // the multirotor's upper end point
};

}  // namespace quorvex
