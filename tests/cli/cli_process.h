// A folder of its own for each test and quorvex-cli run in it as a separate
// process, with the shipped language file and a per-user data folder inside.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/cli/process_runner.h"
#include "tests/support/temp_folder.h"

namespace quorvex::cli::testing {

inline std::string LanguageFile() { return std::string(QUORVEX_SOURCE_DIR) + "/language.ini"; }

class CliProcess {
public:
    CliProcess() : dir_(folder_.Path()) {}

    const std::string& Dir() const { return dir_; }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Runs quorvex-cli in the folder; "{dir}" in an argument stands for it.
    ProcessResult Run(std::vector<std::string> args, const std::string& input = "",
                      bool withLanguageFile = true) const {
        return RunWith(std::move(args), {}, input, withLanguageFile);
    }
    // The same with standard output set up, or a signal sent, as setup says.
    ProcessResult RunWith(std::vector<std::string> args, const ProcessSetup& setup,
                          const std::string& input = "", bool withLanguageFile = true) const {
        for (std::string& a : args) {
            const auto at = a.find("{dir}");
            if (at != std::string::npos) a.replace(at, 5, dir_);
        }
        if (withLanguageFile) args.insert(args.begin(), {"--language-file", LanguageFile()});
        return RunProcess(QUORVEX_CLI_PATH, args, dir_,
                          {{"XDG_DATA_HOME", dir_ + "/xdg"}, {"HOME", dir_},
                           {"XDG_RUNTIME_DIR", dir_ + "/run"}},
                          input, setup);
    }

private:
    quorvex::test::TempFolder folder_;  // removed with the process helper
    std::string dir_;
};

}  // namespace quorvex::cli::testing
