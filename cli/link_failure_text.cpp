#include "cli/link_failure_text.h"

#include "cli/platform_texts.h"
#include "protocol/link_words.h"

namespace quorvex::cli {

std::string CannotOpenText(const std::string& reason) {
    return "The link box cannot be opened" + (reason.empty() ? std::string() : " (" + reason + ")") +
           "; " + OpenFailureHint() + ".";
}

// Access is settled once the box opens, so neither failure is the rule's:
// the box or its USB connection is at fault.  The window says the same.
std::string ReadsFailText() {
    return LinkSituationEnglish({LinkSituation::BoxFails, {}, Link::Failure::Read});
}

std::string SendsFailText() {
    return LinkSituationEnglish({LinkSituation::BoxFails, {}, Link::Failure::Write});
}

std::string NoVersionText() {
    return "The link box is open but did not answer with its version; unplug it and plug it in "
           "again.";
}

}  // namespace quorvex::cli
