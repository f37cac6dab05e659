#include "panel/gearing_panel.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>

#include "panel/control_ids.h"

namespace quorvex {
namespace {

using namespace ids;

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
