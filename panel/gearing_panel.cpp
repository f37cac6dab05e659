#include "panel/gearing_panel.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

using namespace ids;

// A calculator spin moves within its input's range.
SpinSpec InputSpin(int spin, int field, GearingInput input) {
    const InputRange range = GearingInputRange(input);
    return {spin, field, range.low, range.high, range.initial, range.step};
}

// An end-point spin moves within its parameter's range, starting at its low end.
SpinSpec EndPointSpin(int spin, ParamId id) {
    const ParamSpec* param = FindParam(ESC_MULTI, id);
    return {spin, ControlOf(id), param->low, param->high, param->low, param->step};
}

// Calculator inputs first, then the two end points of the multi kind.
const std::array<SpinSpec, 7>& Spins() {
    static const std::array<SpinSpec, 7> spins{{
        InputSpin(kCellsSpin, kCellsField, GearingInput::Cells),
        InputSpin(kPoleSpin, kPoleField, GearingInput::Poles),
        InputSpin(kKvSpin, kKvField, GearingInput::Kv),
        InputSpin(kGearSpin, kGearField, GearingInput::Gear),
        InputSpin(kPinionSpin, kPinionField, GearingInput::Pinion),
        EndPointSpin(kLowEndSpin, ParamId::LowEnd),
        EndPointSpin(kHighEndSpin, ParamId::HighEnd),
    }};
    return spins;
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

std::size_t IndexOf(const SpinSpec* spec) {
    return static_cast<std::size_t>(spec - SpinSpecs().data());
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The whole text as a number: blanks, an optional sign and at least one digit,
// then blanks.  Saturates to the int32 range.
bool ParseWholeNumber(const std::string& text, std::int64_t& value) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    std::int64_t v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), kInt32Max + 1);
    }
    if (i == digitsStart) return false;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i != text.size()) return false;
    value = std::clamp<std::int64_t>(negative ? -v : v, kInt32Min, kInt32Max);
    return true;
}

}  // namespace

std::span<const SpinSpec> SpinSpecs() { return Spins(); }

const SpinSpec* FindSpin(int spinId) {
    for (const SpinSpec& s : Spins()) {
        if (s.spin == spinId) return &s;
    }
    return nullptr;
}

GearingCalculator::GearingCalculator() {
    for (std::size_t i = 0; i < kSpinCount; ++i) positions_[i] = SpinSpecs()[i].initial;
}

void GearingCalculator::Init(ControlView& view) {
    for (std::size_t i = 0; i < kSpinCount; ++i) {
        positions_[i] = SpinSpecs()[i].initial;
        view.SetText(SpinSpecs()[i].field, std::to_string(SpinSpecs()[i].initial));
    }
    max_ = InitialGearingMax();
    // The speed field starts at 80 % of the maximum, the ratio the ESC's
    // default block carries.
    view.SetText(kSpeedField, std::to_string(std::int64_t{max_} * 4 / 5));
    view.SetVisible(kSpeedField, false);
}

int GearingCalculator::Position(const ControlView& view, int spinId) const {
    const SpinSpec* spec = FindSpin(spinId);
    if (!spec) return 0;
    std::int64_t value = 0;
    if (!ParseWholeNumber(view.Text(spec->field), value)) return positions_[IndexOf(spec)];
    return static_cast<int>(std::clamp<std::int64_t>(value, spec->low, spec->high));
}

void GearingCalculator::SpinClick(ControlView& view, int spinId, int direction) {
    const SpinSpec* spec = FindSpin(spinId);
    if (!spec) return;
    const int delta = direction > 0 ? spec->step : direction < 0 ? -spec->step : 0;
    const int next = std::clamp(Position(view, spinId) + delta, spec->low, spec->high);

    const bool drivesMax = spinId == kCellsSpin || spinId == kKvSpin || spinId == kGearSpin ||
                           spinId == kPinionSpin;
    if (drivesMax) {
        // The clicked input counts with the position it is about to take.
        auto input = [&](int id) { return id == spinId ? next : Position(view, id); };
        max_ = ComputeGearingMax(input(kCellsSpin), input(kKvSpin), input(kPinionSpin),
                                 input(kGearSpin));
        // The speed field's colour follows the new maximum at once.
        view.FocusControl(kSpeedField);
        view.RepaintControl(kSpeedField);
    }
    positions_[IndexOf(spec)] = next;
    view.SetText(spec->field, std::to_string(next));
}

bool GearingCalculator::SpeedFieldAlert(const ControlView& view) const {
    return DecimalTextValue(view.Text(kSpeedField)) > max_;
}

}  // namespace quorvex
