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

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir,
                         const std::vector<std::pair<std::string, std::string>>& env,
                         const std::string& input);

}  // namespace quorvex::cli::testing
