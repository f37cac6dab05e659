// The window's command line, the same for the Qt and the Win32 window:
// --simulate KIND with the simulated box's scripted faults (--sim-fault, the
// command line's table), --help and --version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

struct WindowArguments {
    std::optional<std::uint8_t> simulateKind;
    std::vector<std::string> simFaults;
    bool help = false;     // --help or -h: print WindowUsage and end
    bool version = false;  // --version: print the version and end
    std::string error;     // empty when the arguments were understood
};

// args: the program first, then its arguments (UTF-8).
WindowArguments ParseWindowArguments(const std::vector<std::string>& args);
// The text --help prints, the faults the window takes listed from their
// table; languageCopy names the per-user copy of the language file.
std::string WindowUsage(const std::string& languageCopy);

}  // namespace quorvex
