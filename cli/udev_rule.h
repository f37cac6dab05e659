// The udev rule that lets the logged-in user open the link box, and the
// command that installs it.
#pragma once

namespace quorvex::cli {

// Rules file text, ready for `sudo tee /etc/udev/rules.d/70-quorvex.rules`.
extern const char* const kUdevRuleText;
// One sentence telling how to install the rule (for permission errors).
extern const char* const kUdevFixHint;

}  // namespace quorvex::cli
