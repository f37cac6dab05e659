#include "cli/link_failure_text.h"

#include "cli/platform_texts.h"

namespace quorvex::cli {

std::string CannotOpenText(const std::string& reason) {
    return "The link box cannot be opened" + (reason.empty() ? std::string() : " (" + reason + ")") +
           "; " + OpenFailureHint() + ".";
}

// Access is settled once the box opens, so neither failure is the rule's:
// the box or its USB connection is at fault.
std::string ReadsFailText() {
    return "The link box opened and took the connect report, but reading its answer fails; "
           "unplug the box and plug it in again, if need be into another USB port.";
}

std::string SendsFailText() {
    return "The link box answered, but sending to it fails; unplug the box and plug it in "
           "again, if need be into another USB port.";
}

std::string NoVersionText() {
    return "The link box is open but did not answer with its version; unplug it and plug it in "
           "again.";
}

}  // namespace quorvex::cli
