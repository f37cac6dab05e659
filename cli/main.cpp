// quorvex-cli: the command line over the core session (see cli_app.h).
#include <iostream>

#include "cli/cli_app.h"
#include "cli/console.h"

int main(int argc, char** argv) {
    quorvex::cli::PrepareConsole();
    const std::vector<std::string> args = quorvex::cli::CommandLineArguments(argc, argv);
    quorvex::cli::CliIo io{std::cout, std::cerr, std::cin, quorvex::cli::StdoutIsTerminal()};
    return quorvex::cli::RunCli(args, io);
}
