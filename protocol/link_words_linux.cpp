#include "protocol/link_words.h"

namespace quorvex {

// A hidraw node is root's until a udev rule gives it to the logged-in user;
// udev reads the rule anew on the reload and acts on a box it sees again.
OpenAdvice PlatformOpenAdvice() {
    return {"boxNoAccessLinux",
            "The link box is attached but may not be opened (%1). Install the udev rule: run "
            "quorvex-cli udev-rule | sudo tee /etc/udev/rules.d/70-quorvex.rules && sudo udevadm "
            "control --reload-rules && sudo udevadm trigger, then unplug the box and plug it in "
            "again."};
}

}  // namespace quorvex
