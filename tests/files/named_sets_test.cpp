// Named sets: which names are taken, that a name never leads outside the
// sets folder, and saving, listing, reading and deleting them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/file_path.h"
#include "files/named_sets.h"
#include "support/temp_folder.h"

namespace quorvex::test {
namespace {

// A car set as read --json would write it, with the whole reply in "update".
const std::string kCarSet =
    R"({"format": "quorvex-params", "version": 1, "esc_kind": 2, "parameters": [],)"
    R"( "update": {"completed": true, "reply": [2, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1]}})"
    "\n";

struct NameCase {
    const char* name;
    bool valid;
};

class SetNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SetNames, AreCheckedBeforeAnyFileIsTouched) {
    const NameCase& c = GetParam();
    const std::string problem = SetNameProblem(c.name);
    EXPECT_EQ(problem.empty(), c.valid) << problem;
    // Names that are accepted end here; the tests below do the saving.
    if (c.valid) return;
    // A refused name writes nothing anywhere, also not beside the folder.
    TempFolder folder;
    const std::string sets = folder.File("sets");
    bool exists = false;
    std::string error;
    // Replacing is allowed in this call, so the refusal can only come from the name and not from a
    // set that already exists.
    EXPECT_FALSE(SaveNamedSet(sets, c.name, kCarSet, true, exists, error));
    // The save must give the same text as the check alone, so the user reads one reason whichever
    // way the name was refused.
    EXPECT_EQ(error, problem);
    std::error_code ec;
    // The parent folder is looked at, not sets itself: "../race" would land there, beside sets. It
    // being empty also shows that sets was not created. If the folder cannot be read, is_empty
    // returns false and the test fails.
    EXPECT_TRUE(std::filesystem::is_empty(PathFromUtf8(folder.Path()), ec));
}

// NUL, com1 and lpt9 are device names on Windows, refused in lower case and with an extension too,
// while console and com0 only resemble them. Names ending in a dot or a space are refused as well.
// The two long rows lie on either side of the length limit.
INSTANTIATE_TEST_SUITE_P(
    Table, SetNames,
    ::testing::Values(NameCase{"race", true}, NameCase{"Race day 2", true},
                      NameCase{"quad-front_left.v2", true}, NameCase{"\xE6\xAF\x94\xE8\xB5\x9B", true},
                      NameCase{"", false}, NameCase{"..", false}, NameCase{".", false},
                      NameCase{".hidden", false}, NameCase{"../race", false},
                      NameCase{"a/b", false}, NameCase{"a\\b", false}, NameCase{"/etc/passwd", false},
                      NameCase{"race.", false}, NameCase{"race ", false}, NameCase{"a:b", false},
                      NameCase{"a*", false}, NameCase{"tab\there", false}, NameCase{"line\nbreak", false},
                      NameCase{"NUL", false}, NameCase{"com1.json", false}, NameCase{"lpt9", false},
                      NameCase{"console", true}, NameCase{"com0", true},
                      NameCase{"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", true},
                      NameCase{"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false}));

TEST(NamedSets, SavedSetsAreListedByNameWithKindAndTimeAndReadBack) {
    TempFolder folder;
    const std::string sets = folder.File("sets");  // made by the first save
    // A folder that does not exist yet counts as one without sets, not as an error.
    EXPECT_TRUE(ListNamedSets(sets).empty());
    bool exists = false;
    std::string error;
    ASSERT_TRUE(SaveNamedSet(sets, "race", kCarSet, false, exists, error)) << error;
    // Saved after race but listed before it, which shows that the list goes by name and not by
    // age.
    ASSERT_TRUE(SaveNamedSet(sets, "park", kCarSet, false, exists, error)) << error;
    // Put there directly, because its name is valid and only its content is not. It must stay in
    // the list, marked unreadable, so that the user can see it.
    WriteBytes(sets + "/broken.json", "{not json");
    WriteBytes(sets + "/.hidden.json", kCarSet);  // not a name a set can have
    WriteBytes(sets + "/notes.txt", "x");

    const std::vector<NamedSetEntry> list = ListNamedSets(sets);
    // Two saved sets and the broken one; the hidden file and the .txt file are left out.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "broken");
    EXPECT_FALSE(list[0].readable);
    EXPECT_EQ(list[1].name, "park");
    EXPECT_EQ(list[2].name, "race");
    EXPECT_TRUE(list[2].readable);
    EXPECT_EQ(list[2].kind, 2);
    EXPECT_EQ(list[2].time.size(), 16u);  // YYYY-MM-DD HH:MM
    EXPECT_EQ(list[2].path, NamedSetPath(sets, "race"));

    StoredSet read;
    ASSERT_TRUE(ReadNamedSet(sets, "race", read, error)) << error;
    EXPECT_EQ(read.kind, 2);
    // The parameters list of kCarSet is empty, so these eleven bytes can only come from the reply
    // kept under "update".
    EXPECT_EQ(read.reply, (std::vector<std::uint8_t>{2, 1, 0, 4, 1, 2, 0, 1, 3, 0, 1}));
    EXPECT_FALSE(ReadNamedSet(sets, "broken", read, error));
    EXPECT_FALSE(ReadNamedSet(sets, "missing", read, error));
    // Checks the text of the last call, for the missing set; the broken one was refused just
    // before with the same error variable.
    EXPECT_NE(error.find("no set named"), std::string::npos);
}

TEST(NamedSets, ASetOfThatNameIsReplacedOnlyWhenAskedTo) {
    TempFolder folder;
    const std::string sets = folder.File("sets");
    bool exists = false;
    std::string error;
    ASSERT_TRUE(SaveNamedSet(sets, "race", kCarSet, false, exists, error));
    // The content is not even JSON, yet the refusal is about the name being taken: the same
    // content is saved below once replacing is allowed.
    EXPECT_FALSE(SaveNamedSet(sets, "race", "other", false, exists, error));
    // Tells a taken name from other failures, so a caller can ask whether to replace the set.
    EXPECT_TRUE(exists);
    // The refused save must have left the old file as it was, byte for byte.
    EXPECT_EQ(ReadBytes(NamedSetPath(sets, "race")), kCarSet);
    ASSERT_TRUE(SaveNamedSet(sets, "race", "other", true, exists, error));
    EXPECT_EQ(ReadBytes(NamedSetPath(sets, "race")), "other");
}

TEST(NamedSets, DeleteRemovesOnlyThatSet) {
    TempFolder folder;
    const std::string sets = folder.File("sets");
    bool exists = false;
    std::string error;
    ASSERT_TRUE(SaveNamedSet(sets, "race", kCarSet, false, exists, error));
    ASSERT_TRUE(SaveNamedSet(sets, "park", kCarSet, false, exists, error));
    ASSERT_TRUE(DeleteNamedSet(sets, "race", error)) << error;
    // The set is already gone, and deleting a missing one is reported as a failure.
    EXPECT_FALSE(DeleteNamedSet(sets, "race", error));
    // From inside sets this path leads back to the park set, which does exist. Only the check of
    // the name can refuse it, and the list below shows that park is still there.
    EXPECT_FALSE(DeleteNamedSet(sets, "../sets/park", error));
    ASSERT_EQ(ListNamedSets(sets).size(), 1u);
    EXPECT_EQ(ListNamedSets(sets)[0].name, "park");
}

}  // namespace
}  // namespace quorvex::test
