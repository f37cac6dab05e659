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

// Windows has no signals: Ctrl-C is noted as 2, and Ctrl-Break, the console
// window closing, logging off and shutting down as 15.
std::string StopRequestName(int signal) {
    return signal == 15 ? "Ctrl-Break or the console closing" : "Ctrl-C";
}

}  // namespace quorvex::cli
