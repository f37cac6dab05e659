#include "cli/udev_rule.h"

namespace quorvex::cli {

const char* const kUdevRuleText =
    "# Quorvex link box (USB HID 10c4:8468): access for the logged-in user.\n"
    "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"10c4\", ATTRS{idProduct}==\"8468\", "
    "TAG+=\"uaccess\"\n";

const char* const kUdevFixHint =
    "install the udev rule with `quorvex-cli udev-rule | sudo tee "
    "/etc/udev/rules.d/70-quorvex.rules && sudo udevadm control --reload-rules && "
    "sudo udevadm trigger`, then unplug the box and plug it in again";

}  // namespace quorvex::cli
