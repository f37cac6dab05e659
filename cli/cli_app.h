// The command line of quorvex-cli: options, subcommands, help, dispatch.
#pragma once

#include <string>
#include <vector>

#include "cli/commands.h"

namespace quorvex::cli {

// Parses args (without the program name) and runs the subcommand; returns
// the exit code.  --help anywhere prints the help of that level and returns 0.
int RunCli(const std::vector<std::string>& args, CliIo& io);

}  // namespace quorvex::cli
