#include "protocol/link_words.h"

namespace quorvex {

// Windows opens a HID device for any logged-in user without a driver, so a
// refusal comes from the device itself or from a program that holds it.
OpenAdvice PlatformOpenAdvice() {
    return {"boxNoAccessWindows",
            "The link box is attached but may not be opened (%1). Close any other program that "
            "may be using it, then unplug the box and plug it in again; Windows needs no driver "
            "for it."};
}

}  // namespace quorvex
