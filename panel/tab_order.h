// The order the keyboard walks the window's controls: the panel as it is
// read, row by row and left to right, then the command buttons, then the
// fields that only show text.  Controls that share a place (a list and the
// number field a kind shows there) stand side by side; a hidden one is
// passed over.
#pragma once

#include <span>

#include "panel/control_view.h"

namespace quorvex {

std::span<const int> TabOrder();

// Where the focus goes at start and after each command: the first control of
// TabOrder that is shown and takes input; 0 when none does.
int FirstInputControl(const ControlView& view);

}  // namespace quorvex
