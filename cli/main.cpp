// quorvex-cli: the command line over the core session (see cli_app.h).
#include <iostream>

#include "cli/cli_app.h"
#include "cli/console.h"

int main(int argc, char** argv) {
    quorvex::cli::PrepareConsole();
    // Every line reaches a pipe or a file as it is written: a run that is
    // killed still leaves what it said, the backup's path above all.
    std::cout << std::unitbuf;
    quorvex::cli::InstallStopHandlers();
    const std::vector<std::string> args = quorvex::cli::CommandLineArguments(argc, argv);
    quorvex::cli::CliIo io{std::cout, std::cerr, std::cin, quorvex::cli::StdoutIsTerminal()};
    return quorvex::cli::RunCli(args, io);
}
