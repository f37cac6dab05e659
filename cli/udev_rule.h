// The udev rule that lets the logged-in user open the link box, and what to
// tell a user whom the box refuses: install the rule, or apply the one that
// is in place.
#pragma once

#include <string>

namespace quorvex::cli {

// Rules file text, ready for `sudo tee /etc/udev/rules.d/70-quorvex.rules`.
extern const char* const kUdevRuleText;

// Where the rule file may lie.
struct RulePlaces {
    std::string installed;  // the package's rule, "" when this program is not installed
    std::string local;      // the rule copied by hand into /etc/udev/rules.d
};
// The places for this program: an installed one looks for the rule under its
// own prefix (lib/udev/rules.d beside bin/).
RulePlaces CurrentRulePlaces();

// One sentence without its final full stop, for permission errors: a rule in
// place is named and was not yet applied to the box (trigger or replug); a
// missing installed rule is named with how to restore it; otherwise how to
// install the rule.
std::string UdevFixHint(const RulePlaces& places);
// The hint for this program's places.
std::string UdevFixHint();

}  // namespace quorvex::cli
