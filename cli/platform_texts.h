// The texts that differ between the platforms (platform_texts_<platform>.cpp):
// what to do about a link box that cannot be opened, and what the udev rule
// means here.
#pragma once

#include <string>

namespace quorvex::cli {

// One sentence without its final full stop, after the reason a box could
// not be opened: on Linux the udev rule's fix, on Windows what to try there.
std::string OpenFailureHint();
// Said on standard error by `udev-rule` before the rule; "" where the rule
// applies (Linux).
std::string UdevRuleNote();

}  // namespace quorvex::cli
