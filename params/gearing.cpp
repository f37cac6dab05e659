#include "params/gearing.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

using namespace ids;

// An end-point spin moves within its parameter's range, starting at its low end.
SpinSpec EndPointSpin(int spin, int field) {
    const ParamSpec* param = FindParamByControl(ESC_MULTI, field);
    return {spin, field, param->low, param->high, param->low, param->step};
}

// Calculator inputs first, then the two end points of the multi kind.
const std::array<SpinSpec, 7>& Spins() {
    static const std::array<SpinSpec, 7> spins{{
        {kCellsSpin, kCellsField, 1, 6, 3, 1},
        {kPoleSpin, kPoleField, 1, 100, 6, 1},
        {kKvSpin, kKvField, 200, 100000, 4000, 100},
        {kGearSpin, kGearField, 1, 255, 150, 1},
        {kPinionSpin, kPinionField, 1, 255, 13, 1},
        EndPointSpin(kLowEndSpin, kLowEndField),
        EndPointSpin(kHighEndSpin, kHighEndField),
    }};
    return spins;
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::span<const SpinSpec> SpinSpecs() { return Spins(); }

const SpinSpec* FindSpin(int spinId) {
    for (const SpinSpec& s : Spins()) {
        if (s.spin == spinId) return &s;
    }
    return nullptr;
}

std::int32_t ComputeGearingMax(int cells, int kv, int pinion, int gear) {
    const std::int64_t product = std::int64_t{cells} * 4 * kv * pinion;
    const std::int64_t result = product / std::max(gear, 1);
    return static_cast<std::int32_t>(std::clamp(result, kInt32Min, kInt32Max));
}

std::int32_t InitialGearingMax() {
    return ComputeGearingMax(FindSpin(kCellsSpin)->initial, FindSpin(kKvSpin)->initial,
                             FindSpin(kPinionSpin)->initial, FindSpin(kGearSpin)->initial);
}

std::int32_t DecimalTextValue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), kInt32Max + 1);
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(negative ? -v : v, kInt32Min,
                                                                kInt32Max));
}

}  // namespace quorvex
