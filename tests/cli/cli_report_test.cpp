// report: one run that writes what a helper needs, whatever it finds.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/cli_process.h"

namespace quorvex::cli::testing {
namespace {

// Runs the program's report command as a separate process and checks its exit code, both output
// streams and the file it leaves. Each test owns one CliProcess, and runs made through the same
// object share its folder, written {dir} in arguments, so an earlier run can prepare what a later
// one finds. A simulated box or ESC that fails still gives exit 0 here; a target path that cannot
// be written gives 1.
TEST(CliReport, HoldsTheEscItsSettingsFramesAndHistoryWithoutTheHomeFolder) {
    CliProcess p;
    // The write comes first so that the history has an entry, which the report must then list as
    // "before write".
    ASSERT_EQ(p.Run({"--simulate", "2", "--sim-state", "{dir}/esc.json", "write", "brake=2"}).exitCode, 0);
    const ProcessResult r = p.Run({"--simulate", "2", "--sim-state", "{dir}/esc.json", "report", "{dir}/r.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Report written to"), std::string::npos);
    const std::string report = p.Read("r.txt");
    for (const char* part : {"quorvex-cli 0.1.0", "System:", "/dev/hidraw-sim0  link box 10c4:8468  ready",
                             "connected, kind 2 (car)", "4.Brake Force:", "before write", "-> E1", "<- E1",
                             "History: ~/xdg/quorvex/history"})
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    // The run's folder serves as home, so its full path must be shortened to ~ throughout.
    EXPECT_EQ(report.find(p.Dir()), std::string::npos) << report;
}

// The report is wanted most when nothing works: it is written, and says why.
TEST(CliReport, IsWrittenWhenNothingCanBeReached) {
    const struct {
        const char* fault;
        const char* says;
    } cases[] = {
        {"no-box", "not reached"},
        {"open-fails", "cannot be opened"},
        {"no-esc", "not answering"},
    };
    for (const auto& c : cases) {
        CliProcess p;
        const ProcessResult r = p.Run({"--simulate", "2", "--sim-fault", c.fault, "report", "{dir}/r.txt"});
        EXPECT_EQ(r.exitCode, 0) << c.fault << ": " << r.err;
        const std::string report = p.Read("r.txt");
        EXPECT_NE(report.find(c.says), std::string::npos) << c.fault << "\n" << report;
        // None of these cases gets as far as reading an ESC, so no settings section may appear.
        EXPECT_EQ(report.find("ESC settings"), std::string::npos) << c.fault;
    }
}

// "-" puts the report alone on standard output, for a pipe or a paste.
TEST(CliReport, DashWritesTheReportToStandardOutput) {
    CliProcess p;
    const ProcessResult r = p.Run({"--simulate", "2", "report", "-"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind with position 0 can match only at the start, so nothing may precede the title.
    EXPECT_EQ(r.out.rfind("Quorvex report\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("connected, kind 2 (car)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Report written"), std::string::npos);
    // A dash taken as a file name would leave this file behind.
    EXPECT_FALSE(std::filesystem::exists(p.Dir() + "/-"));
}

TEST(CliReport, AFileThatCannotBeWrittenIsAnError) {
    CliProcess p;
    const ProcessResult r = p.Run({"--simulate", "2", "report", "{dir}/no-such-folder/r.txt"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quorvex::cli::testing
