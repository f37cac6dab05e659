// Runs quorvex-cli as a child process with arguments, a working directory,
// extra environment and standard input; collects its exit code and output.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorvex::cli::testing {

struct ProcessResult {
    int exitCode = -1;  // -1 when the process did not exit normally
    bool timedOut = false;  // killed after a minute without ending
    std::string out;
    std::string err;
};

// How the child's standard output is set up, and a signal sent to it once
// its output (standard output, else standard error) holds a text.
struct ProcessSetup {
    std::string stdoutFile;      // "" a pipe read into out; else this file (e.g. /dev/full)
    bool closeStdout = false;    // standard output closed in the child
    // Standard output a pipe whose reader is gone (`| head -1` once head
    // ended), with SIGPIPE as a shell leaves it.
    bool readerGone = false;
    std::string signalWhen;      // "" never; else the text that triggers the signal
    int signal = 0;
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& input, const ProcessSetup& setup = {});

}  // namespace quorvex::cli::testing
