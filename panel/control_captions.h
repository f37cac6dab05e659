// The label whose caption names a control that has none of its own: the
// caption above a list, or above the number field a kind shows in a list's
// place, a calculator field's label, a version field's label.
#pragma once

namespace quorvex {

// 0 for a control no label names.
int NamingLabelOf(int control);

}  // namespace quorvex
