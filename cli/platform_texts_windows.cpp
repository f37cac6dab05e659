#include "cli/platform_texts.h"

namespace quorvex::cli {

// Windows opens a HID device for any logged-in user without a driver, so a
// refusal comes from the device itself or from a program that holds it.
std::string OpenFailureHint() {
    return "close any other program that may be using the link box, then unplug it and plug it "
           "in again (Windows needs no driver for it)";
}

std::string UdevRuleNote() {
    return "quorvex-cli: The udev rule below is for Linux; on Windows the link box needs no rule "
           "and no driver.\n";
}

}  // namespace quorvex::cli
