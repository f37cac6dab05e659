// The gearing calculator of the air kinds: five spin-button inputs from which
// the speed field's upper bound (GearingCalculator::Max) is computed as
// cells * 4 * KV * pinion / gear (signed 32-bit, truncating).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "params/control_view.h"

namespace quorvex {

struct SpinSpec {
    int spin;     // spin button id
    int field;    // the field it writes its position into
    int low, high, initial, step;
};

// The spec of a spin button (calculator and end points), or nullptr.
const SpinSpec* FindSpin(int spinId);

// cells * 4 * kv * pinion / gear, truncating; within the inputs' ranges the
// product fits in 32 bits.  Outside them the result saturates to the int32
// range and a gear below 1 counts as 1, so the call never faults.
std::int32_t ComputeGearingMax(int cells, int kv, int pinion, int gear);

// The maximum the calculator's first positions give (4160).
std::int32_t InitialGearingMax();

// The integer a number field's text stands for, read as the dialog reads it:
// leading blanks, an optional sign, then the leading decimal digits (saturated
// to the int32 range); a text with no leading digits reads 0.
std::int32_t DecimalTextValue(const std::string& text);

class GearingCalculator {
public:
    GearingCalculator();  // every spin at its initial position, maximum 0 until Init
    // Start positions, fields, first maximum (4160), speed
    // field text 80 % of it (3328) and hidden.
    void Init(ControlView& view);
    // A click on spinId (direction +1/-1): the maximum recomputed with the
    // new position, then the move itself: the field shows the new position.
    // Other spins just move.
    void SpinClick(ControlView& view, int spinId, int direction);
    // Current position of a spin: its field's value kept within the range.  A
    // field whose text is not a whole number (blanks, a sign and digits only)
    // gives the position the spin last set.  0 for an unknown spin.
    int Position(const ControlView& view, int spinId) const;
    std::int32_t Max() const { return max_; }
    // Speed-field colour rule: red when the field's value exceeds the maximum.
    bool SpeedFieldAlert(const ControlView& view) const;

private:
    static constexpr std::size_t kSpinCount = 7;
    std::int32_t max_ = 0;
    std::array<int, kSpinCount> positions_{};  // last position each spin set, table order
};

}  // namespace quorvex
