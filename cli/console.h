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

// Ctrl-C and termination requests (SIGINT and SIGTERM; on Windows the
// console's control events) no longer end the process at once: they are
// noted, and the command stops at its next wait, leaving the ESC in a known
// state.  A reader of standard output that went away does not end it
// either: the output fails, and the run's end says so.  Installed by main
// only.
void InstallStopHandlers();
// The request noted: 0 for none, else the signal's number (SIGINT 2, SIGTERM
// 15; Ctrl-C is 2 on Windows too, the other control events 15).
int StopSignal();

}  // namespace quorvex::cli
