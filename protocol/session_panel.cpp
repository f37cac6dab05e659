// The session's gearing calculator entry points: the calculator itself lives
// in params/gearing.cpp and works on the session's view of the panel.
#include "protocol/session.h"

namespace quorvex {

void Session::InitGearingCalculator() { gearing_.Init(view_); }

void Session::SpinClick(int spinId, int direction) { gearing_.SpinClick(view_, spinId, direction); }

bool Session::SpeedFieldAlert() const { return gearing_.SpeedFieldAlert(view_); }

}  // namespace quorvex
