// What the command line says when the link box cannot be used, one sentence
// each without the program's name.  Only the open failure's advice depends on
// the platform (cli/platform_texts.h); every other text holds everywhere.
#pragma once

#include <string>

namespace quorvex::cli {

// The box refused to open ("reason" from the library, may be empty).
std::string CannotOpenText(const std::string& reason);
// The box opened and took the connect report, but reading from it fails.
std::string ReadsFailText();
// The box answered the connect report, but what is sent to it fails.
std::string SendsFailText();
// The box is open but its version never came.
std::string NoVersionText();

}  // namespace quorvex::cli
