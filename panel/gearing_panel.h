// The gearing calculator of the air kinds on the window's panel: five
// spin-button inputs from which the speed field's upper bound
// (GearingCalculator::Max) is computed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "panel/control_view.h"
#include "params/gearing.h"

namespace quorvex {

struct SpinSpec {
    int spin;     // spin button id
    int field;    // the field it writes its position into
    int low, high, initial, step;
};

// The spin buttons: the calculator's five inputs, then the two end points.
std::span<const SpinSpec> SpinSpecs();
// The spec of a spin button (calculator and end points), or nullptr.
const SpinSpec* FindSpin(int spinId);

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
