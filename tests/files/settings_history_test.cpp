// The history of writes on disk: the newest entries kept, the oldest pruned,
// the update backups listed beside them and never touched; entries named by
// their place in the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "files/settings_history.h"
#include "files/update_backup.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

ParamSet CarSet(std::uint8_t first) {
    ParamSet set;
    set.kind = 2;
    set.reply = {first, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1};
    return set;
}

std::size_t FilesIn(const std::string& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return n;
}

TEST(SettingsHistory, KeepsTheNewest200AndNeverAnUpdateBackup) {
    TempFolder folder;
    const std::string history = folder.Path() + "/history";
    const std::string backups = folder.Path() + "/backups";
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
    for (int i = 0; i < static_cast<int>(kHistoryLimit) + 5; ++i) {
        std::string path, error;
        ASSERT_TRUE(store.Keep(CarSet(static_cast<std::uint8_t>(i % 3)), "write", {}, path, error)) << error;
        paths.push_back(path);
    }
    EXPECT_EQ(FilesIn(history), kHistoryLimit);
    EXPECT_EQ(FilesIn(backups), backupNames.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::error_code ec;
        EXPECT_EQ(std::filesystem::exists(PathFromUtf8(paths[i]), ec), i >= 5) << i;
    }
    const std::vector<HistoryItem> items = ListHistory(history, backups);
    ASSERT_EQ(items.size(), kHistoryLimit + backupNames.size());
    // Newest first: the last kept, ..., then the backups.
    EXPECT_EQ(items.front().path, paths.back());
    EXPECT_EQ(items.front().command, "write");
    EXPECT_FALSE(items.front().updateBackup);
    EXPECT_TRUE(items.back().updateBackup);
    EXPECT_EQ(items.back().command, "update");
    EXPECT_EQ(items.back().time, "2000-01-01 00:00:00");
    // Named by number for good: the first five were pruned, 205 is the newest.
    EXPECT_EQ(items.front().ref, std::to_string(paths.size()));
    EXPECT_EQ(HistoryEntryPath(items, std::to_string(paths.size())), paths.back());
    EXPECT_EQ(HistoryEntryPath(items, "6"), paths[5]);
    EXPECT_EQ(HistoryEntryPath(items, "1"), "");
    EXPECT_EQ(HistoryEntryPath(items, "b20000101-000000"), backups + "/" + backupNames[0]);
}

struct RefCase {
    const char* ref;
    bool found;
};

class HistoryReference : public ::testing::TestWithParam<RefCase> {};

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
    set.reply = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 255};
    ASSERT_TRUE(store.Keep(set, "send-setting", {}, path, error)) << error;
    UpdateBackup entry;
    ASSERT_TRUE(ReadUpdateBackup(path, entry, error)) << error;
    EXPECT_EQ(entry.kind, 200);
    EXPECT_EQ(entry.reply, set.reply);
    EXPECT_EQ(entry.command, "send-setting");
    EXPECT_EQ(entry.time.size(), 19u);
}

TEST(SettingsHistory, AFolderThatCannotBeMadeRefusesWithItsReason) {
    TempFolder folder;
    std::ofstream(folder.Path() + "/blocked") << "x";
    SettingsHistoryStore store(folder.Path() + "/blocked/history");
    std::string path, error;
    EXPECT_FALSE(store.Keep(CarSet(1), "write", {}, path, error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    EXPECT_TRUE(path.empty());
    SettingsHistoryStore nowhere("");
    EXPECT_FALSE(nowhere.Keep(CarSet(1), "write", {}, path, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace quorvex::test
