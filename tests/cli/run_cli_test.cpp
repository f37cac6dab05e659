// The command line run in-process, on string streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <sstream>


#include "backend/sim_faults.h"
#include "cli/cli_app.h"
#include "cli/exit_codes.h"
#include "support/test_platform.h"
#include "support/firmware_like.h"

namespace quorvex::cli {
namespace {

struct Output {
    int code;
    std::string out, err;
};

Output RunInProcess(std::vector<std::string> args, const std::string& input = "") {
    std::ostringstream out, err;
    std::istringstream in(input);
    CliIo io{out, err, in, false};
    args.insert(args.begin(), {"--language-file", std::string(QUORVEX_SOURCE_DIR) + "/language.ini"});
    const int code = RunCli(args, io);
    return {code, out.str(), err.str()};
}

// --help names every scripted fault of the simulated box, with what it does.
TEST(RunCli, HelpListsEverySimulatedFault) {
    const Output r = RunInProcess({"--help"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.out.find("--sim-fault FAULT"), std::string::npos) << r.out;
    for (const SimFaultSpec& spec : SimFaultTable()) {
        SCOPED_TRACE(spec.name);
        EXPECT_NE(r.out.find(spec.name), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(spec.help), std::string::npos);
    }
}

TEST(RunCli, GlobalOptionsAreAcceptedAfterTheSubcommand) {
    const Output r = RunInProcess({"read", "--simulate", "3"});
    EXPECT_EQ(r.code, kExitOk) << r.err;
    EXPECT_NE(r.out.find("[turboDelayItems]"), std::string::npos);
}

TEST(RunCli, TerminalProgressIsABar) {
    std::ostringstream out, err;
    std::istringstream in;
    CliIo io{out, err, in, true};
    // 600 bytes: one full block and a last block of 88 bytes.
    // A folder of its own, removed afterwards: the flash writes a backup under it.
    const std::filesystem::path dir = test::MakeTempFolder("quorvex-run-cli");
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::error_code ec; std::filesystem::remove_all(dir, ec); }
    } cleanup{dir};
    const std::string image = (dir / "image.bin").string();
    { std::ofstream(image, std::ios::binary) << test::FirmwareLikeImage(600); }
    test::SetEnvironment("XDG_DATA_HOME", dir.string());
    const int code = RunCli({"--language-file", std::string(QUORVEX_SOURCE_DIR) + "/language.ini",
                             "--simulate", "2", "flash", "--yes", image},
                            io);
    EXPECT_EQ(code, kExitOk) << err.str();
    EXPECT_NE(out.str().find("\r[" + std::string(40, '#') + "] 100%"), std::string::npos) << out.str();
}

// A label with a byte of no character (a language file edited by hand)
// takes one column, as the terminal shows it: the table is laid out as with
// a blank in that byte's place.
TEST(RunCli, StrayByteInALabelTakesOneColumn) {
    const std::filesystem::path dir = test::MakeTempFolder("quorvex-run-cli");
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::error_code ec; std::filesystem::remove_all(dir, ec); }
    } cleanup{dir};
    std::string texts;
    {
        std::ifstream in(std::string(QUORVEX_SOURCE_DIR) + "/language.ini", std::ios::binary);
        texts.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string label = "Cut-off Voltage";
    for (std::size_t at = texts.find(label); at != std::string::npos; at = texts.find(label, at))
        texts[at + 7] = '\xE4';  // in place of the blank, before two ASCII letters
    { std::ofstream((dir / "language.ini").string(), std::ios::binary) << texts; }
    const auto read = [](const std::string& languageFile) {
        std::ostringstream out, err;
        std::istringstream in;
        CliIo io{out, err, in, false};
        const int code = RunCli({"--language-file", languageFile, "--lang", "en", "--simulate", "2", "read"}, io);
        EXPECT_EQ(code, kExitOk) << err.str();
        return out.str();
    };
    const std::string plain = read(std::string(QUORVEX_SOURCE_DIR) + "/language.ini");
    std::string stray = read((dir / "language.ini").string());
    ASSERT_NE(stray.find("Cut-off\xE4Voltage"), std::string::npos) << stray;
    std::replace(stray.begin(), stray.end(), '\xE4', ' ');
    EXPECT_EQ(stray, plain);
}

}  // namespace
}  // namespace quorvex::cli
