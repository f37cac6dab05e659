// The gearing calculator's arithmetic: the speed field's upper bound of the
// air kinds is cells * 4 * KV * pinion / gear (signed 32-bit, truncating).
// The calculator on the panel is GearingCalculator (panel/gearing_panel.h).
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

// The calculator's inputs: the battery's cells, the motor's poles and KV,
// the gear and the pinion.
enum class GearingInput { Cells, Poles, Kv, Gear, Pinion };
struct InputRange {
    int low, high, initial, step;
};
// The values an input takes and the one it starts at.
InputRange GearingInputRange(GearingInput input);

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

}  // namespace quorvex
