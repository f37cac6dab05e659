// The gearing calculator of the air kinds: five spin-button inputs from which
// GearingMax, the upper bound of the speed field, is computed as
// cells * 4 * KV * pinion / gear (signed 32-bit, truncating).
#pragma once

#include <cstdint>

#include "params/control_view.h"

namespace quorvex {

struct SpinSpec {
    int spin;     // spin button id
    int field;    // the field it writes its position into
    int low, high, initial, step;
};

// The spec of a spin button (calculator and end points), or nullptr.
const SpinSpec* FindSpin(int spinId);

// cells * 4 * kv * pinion / gear in signed 32-bit arithmetic; gear >= 1.
std::int32_t ComputeGearingMax(int cells, int kv, int pinion, int gear);

class GearingCalculator {
public:
    // InitGearingCalculator: positions, fields, first maximum (4160), speed
    // field text 80 % of it (3328) and hidden.
    void Init(ControlView& view);
    // RecalcGearingMax for a click on spinId (direction +1/-1), then the move
    // itself: the field shows the new position.  Other spins just move.
    void SpinClick(ControlView& view, int spinId, int direction);
    // Current position of a spin: its field's value kept within the range.
    int Position(const ControlView& view, int spinId) const;
    std::int32_t Max() const { return max_; }
    // Speed-field colour rule: red when the field's value exceeds the maximum.
    bool SpeedFieldAlert(const ControlView& view) const;

private:
    std::int32_t max_ = 0;
};

}  // namespace quorvex
