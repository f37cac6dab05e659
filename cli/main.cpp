// quorvex-cli: the command line over the core session (see cli_app.h).
#include <unistd.h>

#include <iostream>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    quorvex::cli::CliIo io{std::cout, std::cerr, std::cin, isatty(STDOUT_FILENO) == 1};
    return quorvex::cli::RunCli(args, io);
}
