#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "cli/console.h"

namespace quorvex::cli {

void PrepareConsole() {}  // terminals take the bytes as they are

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void NoteStop(int signal) {
    if (stopSignal == 0) stopSignal = signal;
}

}  // namespace

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a read of the confirmation returns at once
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    // A pipe whose reader is gone would end the run in the middle of a write
    // or an update; the failed output is reported at the end instead.
    ::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return stopSignal; }

}  // namespace quorvex::cli
