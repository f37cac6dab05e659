// The history of writes on disk: the newest entries kept, the oldest pruned,
// the update backups listed beside them and never touched; entries named by
// their place in the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "files/settings_history.h"
#include "files/stored_set.h"
#include "support/temp_folder.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

// Only the first byte differs between sets, which is how the tests tell one entry from another.
// The values stay unfilled, so an entry's bytes can come only from the reply.
ParamSet CarSet(std::uint8_t first) {
    ParamSet set;
    set.kind = 2;
    set.reply = {first, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1};
    return set;
}

std::size_t FilesIn(const std::string& folder) {
    std::size_t n = 0;
    std::error_code ec;
    // The error_code overloads keep a failure from throwing: the loop ends and the count reached
    // so far is returned, 0 for a folder that does not exist.
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return n;
}

// Five writes beyond the limit must push out exactly the five oldest entries. Pruning concerns the
// history folder alone, though the listing merges it with the backups.
TEST(SettingsHistory, KeepsTheNewest200AndNeverAnUpdateBackup) {
    TempFolder folder;
    const std::string history = folder.Path() + "/history";
    const std::string backups = folder.Path() + "/backups";
    // Only the backup folder is made here; the history folder is left for the store to create on
    // its first Keep.
    std::filesystem::create_directories(PathFromUtf8(backups));
    // Backups older than every entry: pruning by age would take them first.
    const std::vector<std::string> backupNames = {"esc-kind2-20000101-000000.json",
                                                  "esc-kind2-20000101-000001.json"};
    for (const std::string& name : backupNames)
        std::ofstream(backups + "/" + name)
            << R"({"format": "quorvex-params", "version": 1, "esc_kind": 2, "parameters": [],)"
               R"( "update": {"completed": true, "reply": [2, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1]}})";

    SettingsHistoryStore store(history);
    std::vector<std::string> paths;
    // Many of these writes can fall within the same second, and the sets repeat every third write.
    // Each must still get a file of its own, and their order cannot rest on a time in whole
    // seconds.
    for (int i = 0; i < static_cast<int>(kHistoryLimit) + 5; ++i) {
        std::string path, error;
        ASSERT_TRUE(store.Keep(CarSet(static_cast<std::uint8_t>(i % 3)), WriteCommand::Write, {}, path, error)) << error;
        paths.push_back(path);
    }
    EXPECT_EQ(FilesIn(history), kHistoryLimit);
    EXPECT_EQ(FilesIn(backups), backupNames.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::error_code ec;
        // Indices 0 to 4 are the pruned ones; from index 5 on, the files must still exist.
        EXPECT_EQ(std::filesystem::exists(PathFromUtf8(paths[i]), ec), i >= 5) << i;
    }
    const std::vector<HistoryItem> items = ListHistory(history, backups);
    ASSERT_EQ(items.size(), kHistoryLimit + backupNames.size());
    // Newest first: the last kept, ..., then the backups.
    EXPECT_EQ(items.front().path, paths.back());
    EXPECT_EQ(items.front().command, WriteCommand::Write);
    EXPECT_FALSE(items.front().updateBackup);
    EXPECT_TRUE(items.back().updateBackup);
    EXPECT_EQ(items.back().command, WriteCommand::FirmwareUpdate);
    // The backup's document holds no time, so it is taken from the file name: 20000101-000000
    // becomes this text.
    EXPECT_EQ(items.back().time, "2000-01-01 00:00:00");
    // Named by number for good: the first five were pruned, 205 is the newest.
    EXPECT_EQ(items.front().ref, std::to_string(paths.size()));
    // A number is the write's place in the sequence counted from 1, so "6" names paths[5]. A
    // pruned number gives an empty path and is not handed to another entry. Backups go by "b" and
    // the time in their file name.
    EXPECT_EQ(HistoryEntryPath(items, std::to_string(paths.size())), paths.back());
    EXPECT_EQ(HistoryEntryPath(items, "6"), paths[5]);
    EXPECT_EQ(HistoryEntryPath(items, "1"), "");
    EXPECT_EQ(PathFromUtf8(HistoryEntryPath(items, "b20000101-000000")).filename(), backupNames[0]);
}

struct RefCase {
    const char* ref;
    bool found;
};

class HistoryReference : public ::testing::TestWithParam<RefCase> {};

// A reference must match an entry's ref in full. "2" finds nothing although the list has three
// items, so it is not a position, and "1a" is not read as 1. The twenty nines exceed 64 bits and
// must simply find nothing, not wrap round to some entry.
TEST_P(HistoryReference, OnlyAnEntrysOwnNameNamesIt) {
    std::vector<HistoryItem> items(3);
    items[0].path = "a";
    items[0].ref = "3";
    items[1].path = "b";
    items[1].ref = "1";
    items[2].path = "c";
    items[2].ref = "b2";
    EXPECT_EQ(!HistoryEntryPath(items, GetParam().ref).empty(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Refs, HistoryReference,
                         ::testing::Values(RefCase{"1", true}, RefCase{"3", true}, RefCase{"0", false},
                                           RefCase{"2", false}, RefCase{"b2", true},
                                           RefCase{"b1", false}, RefCase{"-1", false},
                                           RefCase{"1a", false}, RefCase{"", false},
                                           RefCase{"99999999999999999999", false},
                                           RefCase{"esc", false}));

TEST(SettingsHistory, AnEntryKeepsEveryByteAndItsWrite) {
    TempFolder folder;
    SettingsHistoryStore store(folder.Path() + "/history");
    std::string path, error;
    ParamSet set = CarSet(7);
    set.kind = 200;  // a kind the tool does not know: the reply is all there is
    // The reply includes both 0 and 255, the ends of the byte range, to show that the bytes come
    // back exactly.
    set.reply = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 255};
    ASSERT_TRUE(store.Keep(set, WriteCommand::SendSetting, {}, path, error)) << error;
    StoredSet entry;
    ASSERT_TRUE(ReadStoredSet(path, entry, error)) << error;
    EXPECT_EQ(entry.kind, 200);
    EXPECT_EQ(entry.reply, set.reply);
    EXPECT_EQ(entry.command, "send-setting");
    // A time such as "2026-12-16 07:30:05" has 19 characters: ten for the date, a space and eight
    // for the clock.
    EXPECT_EQ(entry.time.size(), 19u);
}

// Entries named by a clock that ran ahead (an older version, before the
// clock was set back): the entry kept now is the newest, and survives pruning.
TEST(SettingsHistory, AClockSetBackNeitherReordersNorPrunesTheEntryJustKept) {
    TempFolder folder;
    const std::string history = folder.Path() + "/history";
    std::filesystem::create_directories(PathFromUtf8(history));
    const std::string entry =
        R"({"format": "quorvex-params", "version": 1, "esc_kind": 2, "parameters": [],)"
        R"( "history": {"command": "write", "time": "2999-01-01 00:00:00", "reply": [1, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1]}})";
    // The folder is filled exactly to the limit, so the one Keep below goes over it by one and a
    // single file has to go.
    for (std::size_t i = 0; i < kHistoryLimit; ++i) {
        char name[64];
        // Zero padding makes name order the same as age order, so 000000 is the oldest. The digits
        // are a running count and need not form a valid clock time.
        std::snprintf(name, sizeof name, "esc-kind2-29990101-%06zu.json", i);
        std::ofstream(history + "/" + name) << entry;
    }
    SettingsHistoryStore store(history);
    std::string path, error;
    ASSERT_TRUE(store.Keep(CarSet(7), WriteCommand::Write, {}, path, error)) << error;
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(path), ec));
    EXPECT_EQ(FilesIn(history), kHistoryLimit);
    const std::vector<HistoryItem> items = ListHistory(history, "");
    ASSERT_FALSE(items.empty());
    // Ordered by date alone, the new entry would come after those of 2999 and be the first one
    // pruned.
    EXPECT_EQ(items.front().path, path);
    // The planted entries start with 1, so a reply starting with 7 can only come from the Keep
    // above.
    EXPECT_EQ(items.front().reply, CarSet(7).reply);
    // The oldest by its name went instead.
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(history + "/esc-kind2-29990101-000000.json"), ec));
}

TEST(SettingsHistory, PruningNeverTakesTheEntryJustKept) {
    TempFolder folder;
    // A limit of 0 leaves room for no entry, yet the one just kept is exempt, since its caller
    // still relies on the path. Each Keep thus removes its predecessor, and one file remains.
    SettingsHistoryStore store(folder.Path() + "/history", 0);
    std::string first, second, error;
    ASSERT_TRUE(store.Keep(CarSet(1), WriteCommand::Write, {}, first, error)) << error;
    ASSERT_TRUE(store.Keep(CarSet(2), WriteCommand::Write, {}, second, error)) << error;
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(first), ec));
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(second), ec));
}

TEST(SettingsHistory, NumbersStayWithTheirEntriesAcrossWrites) {
    TempFolder folder;
    SettingsHistoryStore store(folder.Path() + "/history");
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        std::string path, error;
        ASSERT_TRUE(store.Keep(CarSet(static_cast<std::uint8_t>(i)), WriteCommand::Write, {}, path, error)) << error;
        paths.push_back(path);
    }
    // With three entries, "2" would give the same path if it were counted from the newest.
    const std::string second = HistoryEntryPath(store.Items(), "2");
    EXPECT_EQ(second, paths[1]);
    std::string path, error;
    ASSERT_TRUE(store.Keep(CarSet(9), WriteCommand::Write, {}, path, error)) << error;
    // This check tells the two schemes apart: counted from the newest, "2" would now be paths[2],
    // but the number stays with paths[1] and the new write gets "4".
    EXPECT_EQ(HistoryEntryPath(store.Items(), "2"), second);
    EXPECT_EQ(HistoryEntryPath(store.Items(), "4"), path);
}

TEST(SettingsHistory, AnUnreadableFileIsListedAsSuch) {
    TempFolder folder;
    SettingsHistoryStore store(folder.Path() + "/history");
    std::string path, error;
    ASSERT_TRUE(store.Keep(CarSet(1), WriteCommand::Write, {}, path, error)) << error;
    ASSERT_TRUE(store.Keep(CarSet(2), WriteCommand::Write, {}, path, error)) << error;
    // Both Keep calls wrote to the same variable, so this cuts short the second entry. The text
    // breaks off inside its first member.
    WriteBytes(path, "{\"format\": \"quorvex-par");
    const std::vector<HistoryItem> items = store.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].path, path);
    EXPECT_FALSE(items[0].readable);
    EXPECT_FALSE(items[0].problem.empty());
    // The number survives although the document cannot be parsed, so the entry can still be named
    // and its neighbour keeps "1".
    EXPECT_EQ(items[0].ref, "2");
    EXPECT_TRUE(items[1].readable);
}

// The first bytes 1, 5 and 4 mark the set before the write, the bytes sent and the set read back,
// so a mix-up between them would show.
TEST(SettingsHistory, TheReadBackIsKeptInTheEntry) {
    TempFolder folder;
    SettingsHistoryStore store(folder.Path() + "/history");
    std::string path, error;
    const std::vector<std::uint8_t> sent = CarSet(5).reply;
    ASSERT_TRUE(store.Keep(CarSet(1), WriteCommand::Write, sent, path, error)) << error;
    StoredSet entry;
    ASSERT_TRUE(ReadStoredSet(path, entry, error)) << error;
    // Passing the sent bytes to Keep marks the entry as one that records the outcome, while after
    // stays unset until Stored fills it in.
    EXPECT_TRUE(entry.recordsAfter);
    EXPECT_FALSE(entry.after.has_value());  // not read back yet
    EXPECT_EQ(entry.sent, sent);
    // The read-back differs from what was sent on purpose: after must hold what Stored was given,
    // not a copy of sent, and the set from before the write must stay as it was.
    store.Stored(path, CarSet(4).reply);
    ASSERT_TRUE(ReadStoredSet(path, entry, error)) << error;
    ASSERT_TRUE(entry.after.has_value());
    EXPECT_EQ(*entry.after, CarSet(4).reply);
    EXPECT_EQ(entry.reply, CarSet(1).reply);
    // A write whose set could not be kept is noted with what came after it.
    ASSERT_TRUE(store.NoteUnkept(CarSet(6), WriteCommand::Write, error)) << error;
    const std::vector<HistoryItem> items = store.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].readable) << items[0].problem;
    EXPECT_FALSE(items[0].beforeKept);
    // The set given to NoteUnkept is the one after the write, so it is listed under after, and
    // beforeKept is false because the earlier set is not there to restore.
    EXPECT_EQ(items[0].after, std::optional<std::vector<std::uint8_t>>(CarSet(6).reply));
}

TEST(SettingsHistory, AFolderThatCannotBeMadeRefusesWithItsReason) {
    TempFolder folder;
    // A plain file takes the place of the parent folder, so no folder can be created beneath it.
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // store is used.
    std::ofstream(folder.Path() + "/blocked") << "x";
    SettingsHistoryStore store(folder.Path() + "/blocked/history");
    std::string path, error;
    EXPECT_FALSE(store.Keep(CarSet(1), WriteCommand::Write, {}, path, error));
    // The reason must name the path that stood in the way, and the path output stays empty so a
    // caller cannot take it for an entry.
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    EXPECT_TRUE(path.empty());
    SettingsHistoryStore nowhere("");
    EXPECT_FALSE(nowhere.Keep(CarSet(1), WriteCommand::Write, {}, path, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quorvex::test
