// What the command line needs from the platform's console
// (console_<platform>.cpp).
#pragma once

#include <string>
#include <vector>

namespace quorvex::cli {

// Sets the console up for UTF-8 output (the Chinese texts), where needed.
void PrepareConsole();
// The arguments after the program name, as UTF-8.
std::vector<std::string> CommandLineArguments(int argc, char** argv);
// Whether standard output is a terminal (a progress bar then, lines otherwise).
bool StdoutIsTerminal();

}  // namespace quorvex::cli
