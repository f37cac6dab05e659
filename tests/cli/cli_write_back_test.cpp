// Kept settings go back only into the ESC they came from: undo, write --from
// N and flash --restore against several simulated ESCs of one kind, each
// kept in a state file of its own (moving the lead is running with another
// file), with the history numbered for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <iterator>
#include <sstream>

#include "tests/cli/cli_process.h"
#include "support/firmware_like.h"

namespace quorvex::cli::testing {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The command with the simulated car ESC of state file esc.
std::vector<std::string> On(const std::string& esc, std::vector<std::string> args) {
    std::vector<std::string> all{"--simulate", "2", "--sim-state", "{dir}/" + esc + ".json"};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

Json Bytes(const CliProcess& p, const std::string& esc) {
    return Json::parse(p.Read(esc + ".json"), nullptr, false)["params"];
}

std::string HistoryFolder(const CliProcess& p) { return p.Dir() + "/xdg/quorvex/history"; }

struct Listed {
    std::string ref;   // what history numbers it by
    std::string path;  // the file, at the end of its line
};

// The entries history lists, newest first.
std::vector<Listed> Entries(const std::string& history) {
    std::vector<Listed> entries;
    std::istringstream lines(history);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.rfind(" /");
        if (at == std::string::npos) continue;
        std::istringstream words(line);
        Listed entry;
        words >> entry.ref;
        entry.path = line.substr(at + 1);
        entries.push_back(entry);
    }
    return entries;
}

// The number history gives the entry at path, "" when none.
std::string RefOf(const std::string& history, const std::string& path) {
    for (const Listed& entry : Entries(history))
        if (entry.path == path) return entry.ref;
    return "";
}

TEST(CliWriteBack, UndoRefusesAnotherEscOfTheSameKind) {
    CliProcess p;
    ASSERT_EQ(p.Run(On("a", {"write", "brake=0"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("b", {"write", "--no-history", "brake=2"})).exitCode, 0);
    const Json b = Bytes(p, "b");
    // The lead moved to B: A's old set must not go there.
    const ProcessResult undo = p.Run(On("b", {"undo"}));
    EXPECT_EQ(undo.exitCode, 1) << undo.out << undo.err;
    EXPECT_NE(undo.err.find("The connected ESC holds"), std::string::npos) << undo.err;
    EXPECT_NE(undo.err.find("expects"), std::string::npos) << undo.err;
    EXPECT_NE(undo.err.find("Nothing was sent"), std::string::npos) << undo.err;
    EXPECT_EQ(Bytes(p, "b"), b);
    // Back on A, it is A's.
    const ProcessResult own = p.Run(On("a", {"undo"}));
    EXPECT_EQ(own.exitCode, 0) << own.err;
    // --force writes it all the same, kept in the history like any write.
    const ProcessResult forced = p.Run(On("b", {"undo", "--force"}));
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_NE(Bytes(p, "b"), b);
    EXPECT_NE(p.Run({"history"}).out.find("  3  "), std::string::npos);
}

TEST(CliWriteBack, AnEntryIsNotWrittenEscAfterEsc) {
    CliProcess p;
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    const ProcessResult each = p.Run(On("b", {"write", "--from", "1", "--each", "--count", "1"}));
    EXPECT_EQ(each.exitCode, 2) << each.out << each.err;
    EXPECT_NE(each.err.find("only into the ESC it came from"), std::string::npos) << each.err;
    EXPECT_FALSE(fs::exists(p.Dir() + "/b.json"));  // the ESC was never run
}

TEST(CliWriteBack, AWriteWithoutHistoryIsNotUndoneWithTheOneBefore) {
    CliProcess p;
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("a", {"write", "--no-history", "timing=5"})).exitCode, 0);
    const Json held = Bytes(p, "a");
    const ProcessResult undo = p.Run(On("a", {"undo"}));
    EXPECT_EQ(undo.exitCode, 1) << undo.out << undo.err;
    EXPECT_EQ(Bytes(p, "a"), held);
}

TEST(CliWriteBack, OneSetWrittenIntoSeveralEscsCannotBeToldApart) {
    CliProcess p;
    // Two ESCs with sets of their own, then the same set into both.
    ASSERT_EQ(p.Run(On("a", {"write", "--no-history", "brake=1"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("b", {"write", "--no-history", "brake=2"})).exitCode, 0);
    const Json a = Bytes(p, "a");
    ASSERT_EQ(p.Run(On("a", {"write", "brake=5"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("b", {"write", "brake=5"})).exitCode, 0);
    const ProcessResult undo = p.Run(On("a", {"undo"}));
    EXPECT_EQ(undo.exitCode, 1) << undo.out << undo.err;
    EXPECT_NE(undo.err.find("cannot be told which ESC"), std::string::npos) << undo.err;
    EXPECT_NE(undo.err.find("entry 1 "), std::string::npos) << undo.err;
    EXPECT_NE(undo.err.find("entry 2 "), std::string::npos) << undo.err;
    EXPECT_NE(undo.err.find("write --from N --force"), std::string::npos) << undo.err;
    ASSERT_NE(Bytes(p, "a"), a);
    const ProcessResult pick = p.Run(On("a", {"write", "--from", "1"}));
    EXPECT_EQ(pick.exitCode, 1) << pick.err;
    const ProcessResult forced = p.Run(On("a", {"write", "--from", "1", "--force"}));
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(Bytes(p, "a"), a);
}

TEST(CliWriteBack, AnEntryOfAnOlderVersionNeedsForce) {
    CliProcess p;
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    // The same entry as an older version wrote it: named by local time, no record after.
    const std::string numbered = HistoryFolder(p) + "/esc-kind2-n000001.json";
    Json entry = Json::parse(std::ifstream(numbered));
    entry["history"].erase("after");
    entry["history"].erase("sent");
    entry["history"].erase("time_utc");
    fs::remove(numbered);
    std::ofstream(HistoryFolder(p) + "/esc-kind2-20261216-120000.json") << entry.dump(2);
    const ProcessResult history = p.Run({"history"});
    EXPECT_NE(history.out.find("20261216-120000  2026-12-16 12:00:00  before write, older format"),
              std::string::npos)
        << history.out;
    const Json held = Bytes(p, "a");
    const ProcessResult refused = p.Run(On("a", {"write", "--from", "20261216-120000"}));
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_NE(refused.err.find("older version"), std::string::npos) << refused.err;
    EXPECT_EQ(Bytes(p, "a"), held);
    EXPECT_EQ(p.Run(On("a", {"undo"})).exitCode, 1);
    const ProcessResult forced = p.Run(On("a", {"write", "--from", "20261216-120000", "--force"}));
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_NE(Bytes(p, "a"), held);
    // Kept like any write, numbered after the older one.
    EXPECT_NE(p.Run({"history"}).out.find("  2  "), std::string::npos);
}

TEST(CliWriteBack, UndoAfterAnUpdateRefusesTheSetFromBeforeIt) {
    CliProcess p;
    p.Write("fw.bin", test::FirmwareLikeImage(1500));
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("a", {"write", "brake=2"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("a", {"--sim-fault", "reset-on-update", "flash", "--yes", "{dir}/fw.bin"})).exitCode, 0);
    const Json held = Bytes(p, "a");
    const ProcessResult undo = p.Run(On("a", {"undo"}));
    EXPECT_EQ(undo.exitCode, 1) << undo.out << undo.err;
    EXPECT_EQ(Bytes(p, "a"), held);
    // The backup's own record proves the ESC: it holds what the update left.
    const ProcessResult back = p.Run(On("a", {"write", "--from", "b1"}));
    EXPECT_EQ(back.exitCode, 0) << back.out << back.err;
    EXPECT_NE(Bytes(p, "a"), held);
    EXPECT_NE(p.Run({"history"}).out.find("update backup, written back"), std::string::npos);
}

TEST(CliWriteBack, SeveralUnfinishedBackupsAreListedNotGuessed) {
    CliProcess p;
    p.Write("fw.bin", test::FirmwareLikeImage(3000));
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("b", {"write", "brake=2"})).exitCode, 0);
    const Json a = Bytes(p, "a"), b = Bytes(p, "b");
    for (const char* esc : {"a", "b"})
        ASSERT_EQ(p.Run(On(esc, {"--sim-fault", "loader-until-image", "--sim-fault", "silent-after-blocks=2",
                                 "flash", "--yes", "{dir}/fw.bin"}))
                      .exitCode,
                  5);
    const ProcessResult retry = p.Run(On("a", {"flash", "--yes", "--restore", "{dir}/fw.bin"}));
    EXPECT_EQ(retry.exitCode, 2) << retry.out << retry.err;
    EXPECT_NE(retry.err.find("esc-kind2-n000001.json"), std::string::npos) << retry.err;
    EXPECT_NE(retry.err.find("esc-kind2-n000002.json"), std::string::npos) << retry.err;
    EXPECT_NE(retry.err.find("--restore-from"), std::string::npos) << retry.err;
    EXPECT_NE(retry.err.find("Brake Force 25%"), std::string::npos) << retry.err;
    const std::string first = p.Dir() + "/xdg/quorvex/backups/esc-kind2-n000001.json";
    const ProcessResult own = p.Run(On("a", {"flash", "--yes", "--restore-from", first, "{dir}/fw.bin"}));
    ASSERT_EQ(own.exitCode, 0) << own.out << own.err;
    EXPECT_EQ(Bytes(p, "a"), a);
    // Written back, it is offered no more: B's is the only one left.
    const ProcessResult other = p.Run(On("b", {"flash", "--yes", "--restore", "{dir}/fw.bin"}));
    ASSERT_EQ(other.exitCode, 0) << other.out << other.err;
    EXPECT_NE(other.out.find("esc-kind2-n000002.json"), std::string::npos) << other.out;
    EXPECT_EQ(Bytes(p, "b"), b);
}

TEST(CliWriteBack, ARetriedWriteFromNMeansTheSameEntry) {
    CliProcess p;
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("a", {"write", "brake=2"})).exitCode, 0);
    const std::vector<Listed> listed = Entries(p.Run({"history"}).out);
    ASSERT_EQ(listed.size(), 2u);
    const std::string oldest = listed.back().path;
    const std::string ref = listed.back().ref;
    const Json kept = Json::parse(std::ifstream(oldest))["history"]["reply"];
    // The ESC falls silent before the read-back: the write failed as far as anyone knows.
    const ProcessResult failed = p.Run(On("a", {"--sim-fault", "silent-after-read", "write", "--from", ref}));
    ASSERT_EQ(failed.exitCode, 5) << failed.out << failed.err;
    EXPECT_EQ(RefOf(p.Run({"history"}).out, oldest), ref);
    // The ESC is back with a set of its own; the retry writes the same entry.
    ASSERT_EQ(p.Run(On("a", {"write", "brake=4"})).exitCode, 0);
    const ProcessResult retry = p.Run(On("a", {"write", "--from", ref}));
    ASSERT_EQ(retry.exitCode, 0) << retry.out << retry.err;
    EXPECT_EQ(Bytes(p, "a"), kept);
}

TEST(CliWriteBack, AnEntryTheEscHoldsIsNamedAndNothingSent) {
    CliProcess p;
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("a", {"write", "brake=4"})).exitCode, 0);  // back to what entry 1 kept
    const ProcessResult again = p.Run(On("a", {"write", "--from", "1"}));
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("already holds the settings of entry 1 ("), std::string::npos) << again.out;
    EXPECT_EQ(Entries(p.Run({"history"}).out).size(), 2u) << "a write that sent nothing was kept";
}

TEST(CliWriteBack, AnUnreadableNewestEntryIsListedAndNotPassedOver) {
    CliProcess p;
    ASSERT_EQ(p.Run(On("a", {"write", "brake=1"})).exitCode, 0);
    ASSERT_EQ(p.Run(On("a", {"write", "brake=2"})).exitCode, 0);
    const std::vector<Listed> listed = Entries(p.Run({"history"}).out);
    ASSERT_EQ(listed.size(), 2u);
    const std::string newest = listed.front().path;
    std::string text;
    {
        std::ifstream in(newest);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(newest, std::ios::trunc) << text.substr(0, text.size() / 2);
    const ProcessResult history = p.Run({"history"});
    EXPECT_NE(history.out.find("cannot be read"), std::string::npos) << history.out;
    EXPECT_NE(history.out.find(newest), std::string::npos) << history.out;
    const Json held = Bytes(p, "a");
    const ProcessResult undo = p.Run(On("a", {"undo"}));
    EXPECT_EQ(undo.exitCode, 1) << undo.out << undo.err;
    EXPECT_NE(undo.err.find("cannot be read"), std::string::npos) << undo.err;
    EXPECT_EQ(Bytes(p, "a"), held);
}

}  // namespace
}  // namespace quorvex::cli::testing
