/*
 * Answers with the udev hint, an empty note, and SIGINT for any signal but 15.
 */
#include "cli/platform_texts.h"
#include "cli/udev_rule.h"

namespace quorvex::cli {

std::string OpenFailureHint() { return UdevFixHint(); }
std::string UdevRuleNote() { return {}; }
std::string StopRequestName(int signal) { return signal == 15 ? "SIGTERM" : "SIGINT (Ctrl-C)"; }

}  // namespace quorvex::cli
