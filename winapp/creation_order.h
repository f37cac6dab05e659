// The order the Win32 window creates the template's controls in, which is
// the keyboard's order and the one Windows reads names in: the controls of
// TabOrder, each after the label that names it (a label naming two controls
// that share a place stands before the first) and before its spin buttons;
// then the others in the template's order; the group boxes last, behind
// everything they frame.
#pragma once

#include <vector>

namespace quorvex::win {

std::vector<int> ControlCreationOrder();

}  // namespace quorvex::win
