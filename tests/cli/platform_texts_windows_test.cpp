// On Windows the command line's texts name neither udev nor sudo nor
// signals, and a box that cannot be opened is met with what helps there.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_app.h"
#include "cli/exit_codes.h"
#include "cli/platform_texts.h"

namespace quorvex::cli {
namespace {

struct Output {
    int code;
    std::string out, err;
};

Output RunInProcess(std::vector<std::string> args) {
    std::ostringstream out, err;
    std::istringstream in;
    CliIo io{out, err, in, false};
    args.insert(args.begin(),
                {"--language-file", std::string(QUORVEX_SOURCE_DIR) + "/language.ini"});
    const int code = RunCli(args, io);
    return {code, out.str(), err.str()};
}

bool NamesLinuxFixes(const std::string& text) {
    return text.find("udev") != std::string::npos || text.find("sudo") != std::string::npos;
}

TEST(PlatformTextsWindows, ABoxThatCannotBeOpenedGetsTheWindowsAdvice) {
    for (const char* command : {"info", "list", "read"}) {
        SCOPED_TRACE(command);
        const Output r = RunInProcess({"--simulate", "2", "--sim-fault", "open-fails", command});
        EXPECT_EQ(r.code, kExitNoLinkBox);
        EXPECT_NE(r.err.find("cannot be opened"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Windows needs no driver"), std::string::npos) << r.err;
        EXPECT_FALSE(NamesLinuxFixes(r.err)) << r.err;
        EXPECT_FALSE(NamesLinuxFixes(r.out)) << r.out;
    }
}

TEST(PlatformTextsWindows, TheUdevRuleIsSaidToBeForLinux) {
    const Output r = RunInProcess({"udev-rule"});
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_NE(r.err.find("for Linux"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("SUBSYSTEM==\"hidraw\""), std::string::npos) << r.out;
}

// The console's events as StopSignal() notes them: Ctrl-C as 2, Ctrl-Break
// and the console's closing as 15.
TEST(PlatformTextsWindows, AStopIsNamedByTheKeyOrTheConsoleNotBySignals) {
    EXPECT_EQ(StopRequestName(2), "Ctrl-C");
    const std::string other = StopRequestName(15);
    EXPECT_NE(other.find("Ctrl-Break"), std::string::npos) << other;
    EXPECT_NE(other.find("console"), std::string::npos) << other;
    for (const int signal : {2, 15}) EXPECT_EQ(StopRequestName(signal).find("SIG"), std::string::npos);
}

}  // namespace
}  // namespace quorvex::cli
