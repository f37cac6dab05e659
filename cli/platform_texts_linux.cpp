#include "cli/platform_texts.h"
#include "cli/udev_rule.h"

namespace quorvex::cli {

std::string OpenFailureHint() { return UdevFixHint(); }
std::string UdevRuleNote() { return {}; }

}  // namespace quorvex::cli
