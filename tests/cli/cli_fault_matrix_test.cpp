// Every scripted fault of the simulated box against every command that talks
// to the ESC: the exit code names the cause, and no command hangs.  A new
// fault or command is a row or a column here, not a test of its own.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "tests/cli/cli_process.h"
#include "support/firmware_like.h"

namespace quorvex::cli::testing {
namespace {

struct Command {
    const char* name;
    std::vector<std::string> args;
    // Runs first without a fault: a write kept in the history, a set saved
    // before it, a document of the ESC after it.
    bool needsHistory = false;
};

const std::vector<Command> kCommands = {
    {"Info", {"info"}},
    {"Read", {"read"}},
    {"Write", {"write", "brakeitems=5"}},
    {"Restore", {"restore"}},
    {"Export", {"export", "{dir}/e.cfg"}},
    {"ImportSend", {"import", "--send", "{dir}/p.cfg"}},
    {"Flash", {"flash", "--yes", "{dir}/fw.bin"}},
    {"FlashRestore", {"flash", "--yes", "--restore", "{dir}/fw.bin"}},
    {"Undo", {"undo"}, true},
    {"WriteFrom", {"write", "--from", "1"}, true},
    {"Apply", {"apply", "before"}, true},
    {"FlashRestoreFrom", {"flash", "--yes", "--restore-from", "{dir}/after.json", "{dir}/fw.bin"}, true},
};

constexpr std::size_t kCommandCount = 12;

struct FaultRow {
    const char* name;
    const char* fault;  // nullptr: none
    std::array<int, kCommandCount> exits;  // in the order of kCommands
    // What the error stream of every failing command says, nullptr: not checked.
    const char* says = nullptr;
};

// 0 ok, 3 no or lost link box, 4 no ESC, 5 the ESC fell silent (or its
// parameters are unusable), 6 not stored as sent.
const FaultRow kRows[] = {
    {"NoFault", nullptr, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"NoBox", "no-box", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {"NoEsc", "no-esc", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
    {"OpenFails", "open-fails", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {"ReadsFail", "reads-fail", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {"SendsFail", "sends-fail", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
    {"SilentAfterRead", "silent-after-read", {0, 0, 5, 5, 0, 5, 5, 5, 5, 5, 5, 5}},
    {"ShortParamReply", "short-param-reply", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
    {"SilentAfterBlocks", "silent-after-blocks=3", {0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 0, 5}},
    {"UnplugAfterBlocks", "unplug-after-blocks=3", {0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 3},
     "The link box was unplugged during the firmware update"},
    {"ResetOnUpdate", "reset-on-update", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"ClampBrake", "clamp-byte=3:1", {0, 0, 6, 6, 0, 0, 0, 0, 6, 6, 6, 6}},
    // Pulled out as the box answered, before the ESC was read.
    {"UnplugAfterReads0", "unplug-after-reads=0", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
     "The link box was unplugged as it answered"},
    // Pulled out between the read and the write or the update: what was read
    // is shown, nothing is sent.
    {"UnplugAfterReads1", "unplug-after-reads=1", {0, 0, 3, 3, 0, 3, 3, 3, 3, 3, 3, 3},
     "so nothing was sent"},
    // Pulled out once the write's read-back came, or after the update's
    // read, before the settings named could go back.
    {"UnplugAfterReads2", "unplug-after-reads=2", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3},
     "before the saved parameters could be written back"},
    // Pulled out once the frame went to the ESC: what it stored is unknown.
    {"UnplugAfterWrite", "unplug-after-write", {0, 0, 3, 3, 0, 3, 0, 0, 3, 3, 3, 3},
     "before the parameters sent could be read back"},
};

struct Cell {
    const FaultRow* row;
    std::size_t command;
};

std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const FaultRow& row : kRows)
        for (std::size_t c = 0; c < kCommands.size(); ++c) cells.push_back({&row, c});
    return cells;
}

class FaultMatrix : public ::testing::TestWithParam<Cell> {};

TEST_P(FaultMatrix, ExitCodeNamesTheCause) {
    const Cell cell = GetParam();
    const Command& command = kCommands[cell.command];
    CliProcess p;
    p.Write("fw.bin", test::FirmwareLikeImage(3000));
    p.Write("p.cfg", std::string(15, '\0'));
    std::vector<std::string> args{"--simulate", "2", "--sim-state", "{dir}/esc.json"};
    if (command.needsHistory) {
        const auto setUp = [&](std::vector<std::string> more) {
            std::vector<std::string> run = args;
            run.insert(run.end(), more.begin(), more.end());
            const ProcessResult r = p.Run(run);
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            return r.out;
        };
        setUp({"save", "before"});
        setUp({"write", "brakeitems=3"});
        p.Write("after.json", setUp({"read", "--json"}));
    }
    if (cell.row->fault) args.insert(args.end(), {"--sim-fault", cell.row->fault});
    args.insert(args.end(), command.args.begin(), command.args.end());
    const ProcessResult r = p.Run(args);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, cell.row->exits.at(cell.command)) << r.out << r.err;
    if (r.exitCode != 0) {
        EXPECT_NE(r.err.find("quorvex-cli: "), std::string::npos) << r.err;  // said why
        if (cell.row->says) {
            EXPECT_NE(r.err.find(cell.row->says), std::string::npos) << r.err;
        }
    }
    // The line agrees with the code: a box gone is never an ESC that fell
    // silent or still answers, nor the other way round.
    const auto says = [&](const char* text) { return r.err.find(text) != std::string::npos; };
    if (r.exitCode == kExitNoLinkBox) {
        EXPECT_FALSE(says("is not connected") || says("answers polls") || says("stopped answering"))
            << r.err;
    }
    if (r.exitCode == kExitEscSilent) {
        EXPECT_FALSE(says("unplugged") || says("is not connected")) << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::ValuesIn(Cells()),
                         [](const ::testing::TestParamInfo<Cell>& i) {
                             return std::string(i.param.row->name) + "_" +
                                    kCommands[i.param.command].name;
                         });

}  // namespace
}  // namespace quorvex::cli::testing
