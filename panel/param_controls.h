// The controls of the window's panel that show each parameter: a list
// parameter's list and the caption label of its row, a number's field.
#pragma once

#include <cstdint>
#include <optional>

#include "params/param_id.h"
#include "params/param_table.h"

namespace quorvex {

// The list or field that shows id.
int ControlOf(ParamId id);
// The caption label of a list parameter's row, the one a number stands
// under being its spec's row; 0 for a number.
int CaptionOf(ParamId row);
// The parameter a list or field shows, or none for any other control.
std::optional<ParamId> ParamShownIn(int control);
// The kind's parameter shown in control, or nullptr.
const ParamSpec* FindParamByControl(std::uint8_t kind, int control);

}  // namespace quorvex
