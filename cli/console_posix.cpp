#include <unistd.h>

#include "cli/console.h"

namespace quorvex::cli {

void PrepareConsole() {}  // terminals take the bytes as they are

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace quorvex::cli
