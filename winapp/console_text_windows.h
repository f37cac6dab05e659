// Text for the one who started the window from a console (--help,
// --version, a wrong argument): a window program has no console of its own,
// so the text goes to the standard handle it inherited, else to the console
// of the program that started it, else into a message box.
#pragma once

#include <string>

namespace quorvex::win {

void PrintText(const std::string& text, bool error);

}  // namespace quorvex::win
