// The texts that differ between the platforms (platform_texts_<platform>.cpp):
// what to do about a link box that cannot be opened, what the udev rule
// means here, and what a stop request is called.
#pragma once

#include <string>

namespace quorvex::cli {

// One sentence without its final full stop, after the reason a box could
// not be opened: on Linux the udev rule's fix, on Windows what to try there.
std::string OpenFailureHint();
// Said on standard error by `udev-rule` before the rule; "" where the rule
// applies (Linux).
std::string UdevRuleNote();
// What sent the stop request StopSignal() noted (2 or 15), as the message
// "Stopped by ..." names it: the signal on Linux, the key or the console's
// closing on Windows.
std::string StopRequestName(int signal);

}  // namespace quorvex::cli
