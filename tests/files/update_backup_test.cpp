// Update backups read back: which one is the newest of an update that did
// not complete, and what older documents without the update record give.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/update_backup.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

// Writes small folders of backup files and checks which one UnfinishedBackups puts first for kind
// 2. Backup and Record build the JSON text, the table kNewestCases pairs file names with such text
// and the expected winner, and one parameterised test writes each row into a fresh folder before
// asking. The shared texts are built during static initialisation in the order they stand here, so
// a constant must stay below those it uses: kOpen needs kCarReply, and the table needs kOpen and
// kDone.
const std::string kCarReply = "[2, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1]";

// The update text goes in as raw JSON behind the empty parameter list; a null pointer leaves the
// key out altogether. The kind reaches only the document, so the caller has to put the matching
// digit into the file name.
std::string Backup(int kind, const char* update) {
    std::string doc = R"({"format": "quorvex-params", "version": 1, "esc_kind": )" +
                      std::to_string(kind) + R"(, "parameters": [])";
    if (update != nullptr) doc += std::string(R"(, "update": )") + update;
    return doc + "}\n";
}

std::string Record(bool completed) {
    return std::string(R"({"completed": )") + (completed ? "true" : "false") +
           R"(, "reply": )" + kCarReply + "}";
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct NewestCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
    std::string expected;  // file name, "" for none
};

class NewestUnfinished : public ::testing::TestWithParam<NewestCase> {};

TEST_P(NewestUnfinished, PicksByTheTimeInTheName) {
    TempFolder folder;
    for (const auto& [name, content] : GetParam().files)
        std::ofstream(folder.File(name), std::ios::binary) << content;
    const std::vector<StoredSet> all = UnfinishedBackups(folder.Path(), 2);
    if (GetParam().expected.empty()) {
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(all.empty()) << all.front().path;
        return;
    }
    ASSERT_FALSE(all.empty());
    // Only the front entry is compared, so the list has to come newest first; what follows it is
    // left open.
    const StoredSet* found = &all.front();
    EXPECT_EQ(std::filesystem::path(found->path).filename().string(), GetParam().expected);
    EXPECT_EQ(found->kind, 2);
    // Eleven is the count of values in kCarReply.
    EXPECT_EQ(found->reply.size(), 11u);
}

const std::string kOpen = Backup(2, Record(false).c_str());
const std::string kDone = Backup(2, Record(true).c_str());

// Order in a row is not age. In SuffixWithinOneSecond the winner ends in -10 and stands between
// the others: 10 beats 2 as a number although "-10" sorts before "-2" as text, and the name
// without a suffix counts as older than both.
const NewestCase kNewestCases[] = {
    {"NewerCompletedIsPassedOver",
     {{"esc-kind2-20261201-100000.json", kOpen}, {"esc-kind2-20261202-100000.json", kDone}},
     "esc-kind2-20261201-100000.json"},
    {"NewestOfTwoUnfinished",
     {{"esc-kind2-20261201-100000.json", kOpen}, {"esc-kind2-20261203-090000.json", kOpen}},
     "esc-kind2-20261203-090000.json"},
    {"SuffixWithinOneSecond",
     {{"esc-kind2-20261201-100000-2.json", kOpen}, {"esc-kind2-20261201-100000-10.json", kOpen},
      {"esc-kind2-20261201-100000.json", kOpen}},
     "esc-kind2-20261201-100000-10.json"},
    {"OtherKindIsPassedOver", {{"esc-kind3-20261205-100000.json", Backup(3, Record(false).c_str())}}, ""},
    {"OlderBackupWithoutRecordIsNotOffered", {{"esc-kind2-20261205-100000.json", Backup(2, nullptr)}}, ""},
    {"BrokenNewerIsPassedOver",
     {{"esc-kind2-20261201-100000.json", kOpen}, {"esc-kind2-20261209-100000.json", "{\"format\": "}},
     "esc-kind2-20261201-100000.json"},
    {"ShortReplyIsPassedOver",
     {{"esc-kind2-20261201-100000.json",
       Backup(2, R"({"completed": false, "reply": [1, 2, 3]})")}},
     ""},
    {"OtherNamesArePassedOver", {{"notes.json", kOpen}, {"esc-kind2-yesterday.json", kOpen}}, ""},
    // A numbered backup follows every one named by local time, whatever the clock said.
    {"NumberedAfterNamedByTime",
     {{"esc-kind2-29991201-100000.json", kOpen}, {"esc-kind2-n000003.json", kOpen}},
     "esc-kind2-n000003.json"},
    {"HigherNumberIsNewer",
     {{"esc-kind2-n000010.json", kOpen}, {"esc-kind2-n000009.json", kOpen}, {"esc-kind2-n000002.json", kOpen}},
     "esc-kind2-n000010.json"},
    {"WrittenBackIsNotOfferedAgain",
     {{"esc-kind2-n000001.json", kOpen},
      {"esc-kind2-n000002.json",
       Backup(2, (R"({"completed": false, "written_back": "2026-12-31T03:00:00Z", "reply": )" + kCarReply + "}").c_str())}},
     "esc-kind2-n000001.json"},
};
INSTANTIATE_TEST_SUITE_P(Backups, NewestUnfinished, ::testing::ValuesIn(kNewestCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvex::test
