// What the command line says when the link box cannot be used, one sentence
// each without the program's name.  Only OpenFixHint depends on how the
// system grants access to the box; every other text holds everywhere.
#pragma once

#include <string>

namespace quorvex::cli {

// How to let this user open the box, without a final full stop (the udev rule).
std::string OpenFixHint();
// The box refused to open ("reason" from the library, may be empty).
std::string CannotOpenText(const std::string& reason);
// The box opened and took the connect report, but reading from it fails.
std::string ReadsFailText();
// The box answered the connect report, but what is sent to it fails.
std::string SendsFailText();
// The box is open but its version never came.
std::string NoVersionText();

}  // namespace quorvex::cli
