// The parameter file and the window's panel: the lists' positions collected
// from it, and a file's positions selected on it.
#pragma once

#include <cstdint>

#include "files/param_file.h"
#include "panel/control_view.h"

namespace quorvex {

// Positions of the fifteen lists, low 8 bits, 0xFF without a selection.
ParamFile CollectParamFile(const ControlView& view);
// Selects the file's positions on the panel.
void ApplyParamFile(const ParamFile& file, ControlView& view, std::uint8_t kind,
                    std::uint8_t paramReplyLength);

}  // namespace quorvex
