// The parameter set the panel shows, as the ESC would store it: what Save
// Set keeps and what "write this set to each ESC connected next" writes.
#pragma once

#include "files/param_set.h"
#include "panel/control_view.h"

namespace quorvex {

class Session;

// The panel's set with its kind and versions; false when no whole set of the
// connected ESC is shown (none read yet, or the panel holds another kind's).
bool ShownParamSet(const Session& session, const ControlView& view, ParamSet& set);

}  // namespace quorvex
