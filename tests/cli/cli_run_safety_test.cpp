// quorvex-cli as a separate process where a run can go wrong around the
// update: output that cannot be written, an image that changes while flash
// runs, a retry after a failed update, several link boxes or one held by
// another program.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"

namespace quorvex::cli::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Byte i is (i * 13 + 5) modulo 256, so the image starts 5, 18, 31 and repeats after 256 bytes, 13
// being odd. A given n yields the same image in each run.
std::string Image(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 13 + 5) & 0xFF);
    return s;
}

// The error_code overload turns a folder that does not exist yet into an empty range instead of an
// exception, so a run that saved nothing shows as size 0. The iteration order is unspecified; the
// tests check for a size of 1 before they take element 0.
std::vector<fs::path> Backups(const CliProcess& p) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(p.Dir() + "/xdg/quorvex/backups", ec))
        found.push_back(entry.path());
    return found;
}

// parse throws on empty or malformed input, so a backup that was left half written fails the test
// here rather than at a later lookup.
Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

// --- Standard output that takes nothing.

struct OutputCase {
    const char* name;
    bool closed;  // closed, else /dev/full
    std::vector<std::string> args;
};

class OutputFailure : public ::testing::TestWithParam<OutputCase> {};

// A result that was produced but could not be delivered counts as a failure: the exit code has to
// be 1 and the reason has to reach standard error, which still works.
TEST_P(OutputFailure, EndsWithExitOneAndSaysSo) {
    CliProcess p;
    ProcessSetup setup;
    // The two ways fail differently: a write to a closed descriptor is refused as a bad
    // descriptor, while /dev/full opens normally and answers writes with "no space left". With
    // buffered output the latter may surface no earlier than at a flush.
    if (GetParam().closed) setup.closeStdout = true;
    else setup.stdoutFile = "/dev/full";
    const ProcessResult r = p.RunWith(GetParam().args, setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("Writing to standard output failed"), std::string::npos) << r.err;
}

const OutputCase kOutputCases[] = {
    {"ReadJsonFull", false, {"--simulate", "2", "read", "--json"}},
    {"ReadJsonClosed", true, {"--simulate", "2", "read", "--json"}},
    {"InfoFull", false, {"--simulate", "3", "info"}},
    {"ListClosed", true, {"--simulate", "2", "list"}},
    {"HelpFull", false, {"--help"}},
    // Nothing differs, yet the answer did not arrive: never "same".
    {"DiffNothingDiffersFull", false, {"--simulate", "2", "diff", "esc", "esc"}},
    {"DiffNothingDiffersClosed", true, {"--simulate", "2", "diff", "esc", "esc"}},
};
INSTANTIATE_TEST_SUITE_P(Cli, OutputFailure, ::testing::ValuesIn(kOutputCases),
                         [](const auto& c) { return std::string(c.param.name); });

// The reader of a pipe went away: what the command does to the ESC still
// happens in whole, and the run ends with exit 1 instead of dying on the
// first line it prints.
TEST(OutputFailure, AGoneReaderEndsNoWriteOrUpdateHalfway) {
    CliProcess p;
    p.Write("fw.bin", Image(1500));
    ProcessSetup setup;
    setup.readerGone = true;
    const std::vector<std::string> esc{"--simulate", "2", "--sim-state", "{dir}/esc.json"};
    auto on = [&](std::vector<std::string> args) {
        args.insert(args.begin(), esc.begin(), esc.end());
        return args;
    };
    const ProcessResult write = p.RunWith(on({"write", "brakeitems=1"}), setup);
    ASSERT_FALSE(write.timedOut);
    EXPECT_EQ(write.exitCode, 1) << write.err;
    EXPECT_NE(write.err.find("Writing to standard output failed"), std::string::npos) << write.err;
    const Json state = Json::parse(p.Read("esc.json"), nullptr, false);
    ASSERT_TRUE(state.is_object()) << "the simulated ESC was not kept";
    EXPECT_EQ(state["params"][3], 1);
    const ProcessResult flash = p.RunWith(on({"flash", "--yes", "{dir}/fw.bin"}), setup);
    ASSERT_FALSE(flash.timedOut);
    EXPECT_EQ(flash.exitCode, 1) << flash.err;
    const ProcessResult info = p.Run(on({"info"}));
    EXPECT_NE(info.out.find("V1.06"), std::string::npos) << info.out << info.err;
}

// --- The image is read once.

// A file still being copied grows after flash looked at it: what flash read
// goes out, with time allowances for its own size, and the update completes.
TEST(CliFlashImage, BytesReadOnceAreWhatIsSent) {
    CliProcess p;
    p.Write("fw.bin", Image(600));
    const ProcessResult r = p.Run({"--simulate", "2", "--sim-fault", "grow-image=60000", "flash",
                                   "--yes", "{dir}/fw.bin"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Sending 600 bytes of"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The ESC now reports firmware"), std::string::npos) << r.out;
    // 600 bytes from the test plus 60000 from the fault. Without this check the test would pass
    // just as well if the file had never grown.
    EXPECT_EQ(fs::file_size(p.Dir() + "/fw.bin"), 60600u);  // the file did change
}

// --- A failed update, then its retry.

// The ESC's brake force set to 3 (default 4 at byte 3), kept in esc.json.
const std::vector<std::string> kState{"--simulate", "2", "--sim-state", "{dir}/esc.json"};

std::vector<std::string> With(std::vector<std::string> args) {
    args.insert(args.begin(), kState.begin(), kState.end());
    return args;
}

TEST(CliFlashRetry, RestoreOffersTheBackupOfTheUpdateThatFailed) {
    CliProcess p;
    p.Write("fw.bin", Image(3000));
    // A value other than the default, so that settings put back by the restore can be told from
    // those of a freshly updated ESC.
    ASSERT_EQ(p.Run(With({"write", "brakeitems=3"})).exitCode, 0);
    const std::string brake = p.Run(With({"read", "--json"})).out;

    // The loader erases the firmware as the image begins, then falls silent.
    const ProcessResult failed = p.Run(With({"--sim-fault", "loader-until-image", "--sim-fault",
                                             "silent-after-blocks=2", "flash", "--yes",
                                             "{dir}/fw.bin"}));
    ASSERT_EQ(failed.exitCode, 5) << failed.err;
    // Looked up before the retry, so first[0] is the failed run's file and the later messages are
    // checked against its exact path.
    const std::vector<fs::path> first = Backups(p);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(failed.err.find(first[0].string()), std::string::npos) << failed.err;
    EXPECT_EQ(ReadJson(first[0])["update"]["completed"], false);

    // The retry finds only the loader: nothing to save, and --restore writes
    // back the settings of the failed update's backup, naming it.
    const ProcessResult retry = p.Run(With({"flash", "--yes", "--restore", "{dir}/fw.bin"}));
    ASSERT_EQ(retry.exitCode, 0) << retry.out << retry.err;
    EXPECT_NE(retry.out.find("holds only its loader"), std::string::npos) << retry.out;
    EXPECT_NE(retry.out.find("Wrote the saved parameters back (from " + first[0].string()),
              std::string::npos)
        << retry.out;
    EXPECT_EQ(Backups(p).size(), 1u);  // nothing deleted, nothing new
    const Json after = Json::parse(p.Run(With({"read", "--json"})).out);
    // Compares the whole parameter list, so a restore that got the brake right but changed another
    // value fails too.
    EXPECT_EQ(after["parameters"], Json::parse(brake)["parameters"]);
}

// The same failure one block earlier, but the retry leaves out --restore. The update still ends
// with 0, and the output gives the write --from command with the path of the earlier backup, so
// the user can put the settings back later.
TEST(CliFlashRetry, WithoutRestoreTheBackupIsNamed) {
    CliProcess p;
    p.Write("fw.bin", Image(3000));
    ASSERT_EQ(p.Run(With({"write", "brakeitems=3"})).exitCode, 0);
    ASSERT_EQ(p.Run(With({"--sim-fault", "loader-until-image", "--sim-fault",
                          "silent-after-blocks=1", "flash", "--yes", "{dir}/fw.bin"}))
                  .exitCode,
              5);
    const std::vector<fs::path> first = Backups(p);
    ASSERT_EQ(first.size(), 1u);
    const ProcessResult retry = p.Run(With({"flash", "--yes", "{dir}/fw.bin"}));
    ASSERT_EQ(retry.exitCode, 0) << retry.err;
    EXPECT_NE(retry.out.find("write --from " + first[0].string()), std::string::npos) << retry.out;
}

TEST(CliFlashRetry, SuccessfulUpdateMarksItsBackupCompleted) {
    CliProcess p;
    p.Write("fw.bin", Image(1500));
    const ProcessResult r = p.Run({"--simulate", "2", "flash", "--yes", "{dir}/fw.bin"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<fs::path> backups = Backups(p);
    ASSERT_EQ(backups.size(), 1u);
    const Json doc = ReadJson(backups[0]);
    EXPECT_EQ(doc["update"]["completed"], true);
    EXPECT_EQ(doc["update"]["reply"].size(), 11u);
}

TEST(CliFlashRetry, RestoreFromNamesTheBackupToUse) {
    CliProcess p;
    p.Write("fw.bin", Image(1500));
    ASSERT_EQ(p.Run(With({"write", "brakeitems=1"})).exitCode, 0);
    const ProcessResult saved = p.Run(With({"read", "--json"}));
    ASSERT_EQ(saved.exitCode, 0);
    p.Write("saved.json", saved.out);  // a document without "update": its raw bytes count
    // Moves the ESC away from the saved value 1. If it still held 1 at the flash, the final
    // comparison could not tell a restore from settings that were never touched.
    ASSERT_EQ(p.Run(With({"write", "brakeitems=2"})).exitCode, 0);
    const ProcessResult r = p.Run(With({"--sim-fault", "reset-on-update", "flash", "--yes",
                                        "--restore-from", "{dir}/saved.json", "{dir}/fw.bin"}));
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Wrote the saved parameters back (from " + p.Dir() + "/saved.json"),
              std::string::npos)
        << r.out;
    // The reference is saved.json with brake 1, not the 2 the ESC held just before the flash, so a
    // restore from the wrong source shows up here.
    EXPECT_EQ(Json::parse(p.Run(With({"read", "--json"})).out)["parameters"],
              Json::parse(saved.out)["parameters"]);
}

TEST(CliFlashRetry, RestoreFromOfAnotherKindSendsNothing) {
    CliProcess p;
    p.Write("fw.bin", Image(1500));
    // A real document of a kind 3 ESC, taken from read --json, so the refusal rests on the kind
    // and not on a malformed file.
    p.Write("turbo.json", p.Run({"--simulate", "3", "read", "--json"}).out);
    const ProcessResult r = p.Run({"--simulate", "2", "flash", "--yes", "--restore-from",
                                   "{dir}/turbo.json", "{dir}/fw.bin"});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_NE(r.err.find("another kind"), std::string::npos) << r.err;
}

// --- Ctrl-C and SIGTERM.

struct StopCase {
    const char* name;
    int signal;
    // 128 plus the signal number, the shell convention: SIGINT is 2 and gives 130, SIGTERM is 15
    // and gives 143.
    int exitCode;
    const char* by;
};

class Stop : public ::testing::TestWithParam<StopCase> {};

// The signal comes once the output, a pipe here, shows the first block
// acknowledged: that progress line must have been flushed as it was written.  The simulated update
// holds after three blocks until it comes.
TEST_P(Stop, DuringFlashTheUpdateIsAbandonedAndTheBackupNamed) {
    CliProcess p;
    p.Write("fw.bin", Image(3000));
    ProcessSetup setup;
    // The leading newline makes this match a whole line; "0%\n" alone would also match the end of
    // "10%".
    setup.signalWhen = "\n0%\n";  // the first block is in: the old firmware is overwritten
    setup.signal = GetParam().signal;
    const ProcessResult r = p.RunWith({"--simulate", "2", "--trace", "--sim-fault", "hold-at-block=3",
                                       "flash", "--yes", "{dir}/fw.bin"},
                                      setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    const std::vector<fs::path> backups = Backups(p);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(r.out.find("Saved the ESC's parameters to " + backups[0].string()), std::string::npos);
    // Splits standard error at the stop message. The checks below look at the text from there on,
    // so a path or phrase printed earlier cannot satisfy them.
    const std::string stop = r.err.substr(r.err.find("quorvex-cli: Stopped by"));
    EXPECT_NE(stop.find(GetParam().by), std::string::npos) << stop;
    EXPECT_NE(stop.find("abandon frame was sent"), std::string::npos) << stop;
    EXPECT_NE(stop.find("holds only its loader"), std::string::npos) << stop;
    EXPECT_NE(stop.find(backups[0].string()), std::string::npos) << stop;
    // The trace before the message: the abandon frame went out.
    const std::string trace = r.err.substr(0, r.err.find("quorvex-cli: Stopped by"));
    // The newline after D4 makes this a frame of that one byte; a longer frame that starts with D4
    // does not match. Searching the part before the message also shows the order: the frame was
    // sent first, then reported.
    EXPECT_NE(trace.rfind("-> D4\n"), std::string::npos) << trace.substr(trace.size() - 400);
    EXPECT_EQ(ReadJson(backups[0])["update"]["completed"], false);
}

// Unlike a flash, an interrupted write is not abandoned: the process still learns what the ESC
// stored and reports it, yet exits with the signal's code, 130 or 143.
TEST_P(Stop, DuringWriteSaysWhetherItWasStored) {
    CliProcess p;
    ProcessSetup setup;
    setup.signalWhen = " → ";
    setup.signal = GetParam().signal;
    const ProcessResult r =
        p.RunWith(With({"--sim-fault", "hold-after-write", "write", "brakeitems=3"}), setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    EXPECT_NE(r.err.find(GetParam().by), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the ESC stored every parameter byte as sent"), std::string::npos) << r.err;
    // A new process reads the state file, so the claim in the message is checked against what the
    // ESC really holds: brakeitems at index 3.
    const Json after = Json::parse(p.Run(With({"read", "--json"})).out);
    for (const Json& param : after["parameters"]) {
        if (param["key"] == "brakeitems") {
            EXPECT_EQ(param["index"], 3);
        }
    }
}

const StopCase kStopCases[] = {
    {"Interrupt", SIGINT, 130, "SIGINT"},
    {"Terminate", SIGTERM, 143, "SIGTERM"},
};
INSTANTIATE_TEST_SUITE_P(Cli, Stop, ::testing::ValuesIn(kStopCases),
                         [](const auto& c) { return std::string(c.param.name); });

// --- Which link box.

struct BoxCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    // Substrings that must appear in standard output and standard error. An empty list checks
    // nothing, so a case says nothing about a stream it leaves empty.
    std::vector<std::string> outHas, errHas;
};

class Boxes : public ::testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, ChosenOrRefused) {
    CliProcess p;
    const ProcessResult r = p.Run(GetParam().args);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    for (const std::string& s : GetParam().outHas) EXPECT_NE(r.out.find(s), std::string::npos) << r.out;
    for (const std::string& s : GetParam().errHas) EXPECT_NE(r.err.find(s), std::string::npos) << r.err;
}

// Exit code 2 means the command line left the choice open, as with two boxes and no --device; 3
// means the box is absent or held. The list command still shows a held box with its holder,
// although that run ends with 3 too.
const BoxCase kBoxCases[] = {
    {"TwoBoxesWithoutDevice", {"--simulate", "2", "--sim-fault", "two-boxes", "info"}, 2, {},
     {"2 link boxes are attached", "--device", "/dev/hidraw-sim0", "/dev/hidraw-sim1"}},
    {"DeviceChoosesTheFirst",
     {"--simulate", "2", "--sim-fault", "two-boxes", "--device", "/dev/hidraw-sim0", "info"}, 0,
     {"Link box path:    /dev/hidraw-sim0"}, {}},
    {"DeviceChoosesTheSecond",
     {"--simulate", "2", "--sim-fault", "two-boxes", "--device", "/dev/hidraw-sim1", "read"}, 0,
     {"[brakeitems]"}, {}},
    {"DeviceNotAttached", {"--simulate", "2", "--device", "/dev/hidraw-sim7", "info"}, 3, {},
     {"No link box is attached at /dev/hidraw-sim7"}},
    {"HeldByAnotherProgram", {"--simulate", "2", "--sim-fault", "box-held", "read"}, 3, {},
     {"in use by quorvex (PID 4242)"}},
    {"HeldBoxListed", {"--simulate", "2", "--sim-fault", "box-held", "list"}, 3,
     {"/dev/hidraw-sim0", "in use by quorvex (PID 4242)"}, {}},
};
INSTANTIATE_TEST_SUITE_P(Cli, Boxes, ::testing::ValuesIn(kBoxCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvex::cli::testing
