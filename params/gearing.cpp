/*
 * Holds the gearing calculator's input ranges and its maximum formula, and parses the decimal text
 * of number fields. The sums run in 64 bits and are clamped to the int32 range only at the end.
 */
#include "params/gearing.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace quorvex {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

InputRange GearingInputRange(GearingInput input) {
    switch (input) {
        case GearingInput::Cells: return {1, 6, 3, 1};
        case GearingInput::Poles: return {1, 100, 6, 1};
        case GearingInput::Kv: return {200, 100000, 4000, 100};
        case GearingInput::Gear: return {1, 255, 150, 1};
        case GearingInput::Pinion: return {1, 255, 13, 1};
    }
    return {0, 0, 0, 0};
}

std::int32_t ComputeGearingMax(int cells, int kv, int pinion, int gear) {
    // Widening cells first makes the whole product 64-bit. The initial inputs give 3 * 4 * 4000 *
    // 13 = 624000, and divided by 150 that is 4160.
    const std::int64_t product = std::int64_t{cells} * 4 * kv * pinion;
    const std::int64_t result = product / std::max(gear, 1);
    return static_cast<std::int32_t>(std::clamp(result, kInt32Min, kInt32Max));
}

std::int32_t InitialGearingMax() {
    return ComputeGearingMax(GearingInputRange(GearingInput::Cells).initial,
                             GearingInputRange(GearingInput::Kv).initial,
                             GearingInputRange(GearingInput::Pinion).initial,
                             GearingInputRange(GearingInput::Gear).initial);
}

std::int32_t DecimalTextValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // The cap is one above the int32 maximum so that "-2147483648" can still be read exactly;
        // the final clamp trims the positive case. Capping at each digit also keeps a long text
        // from overflowing v.
        v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), kInt32Max + 1);
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(negative ? -v : v, kInt32Min,
                                                                kInt32Max));
}

}  // namespace quorvex
