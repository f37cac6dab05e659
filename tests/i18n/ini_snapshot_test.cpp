// The parsed INI snapshot on its own: missing against empty, fallbacks, room.
#include <gtest/gtest.h>

#include "i18n/ini_snapshot.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

TEST(IniSnapshot, LookupsFromParsedBytes) {
    const ini::Snapshot s = ini::Snapshot::Parse("[Set]\nlang_sel=12x\nempty=\n[english]\nlong=abcdef\n");
    // ASSERT ends the test on a null result, before the next line dereferences it.
    ASSERT_NE(s.Find("SET", "Lang_Sel"), nullptr);
    EXPECT_EQ(*s.Find("set", "lang_sel"), "12x");
    ASSERT_NE(s.Find("set", "empty"), nullptr);
    EXPECT_EQ(*s.Find("set", "empty"), "");
    EXPECT_EQ(s.Find("set", "missing"), nullptr);
    EXPECT_EQ(s.Find("missing", "lang_sel"), nullptr);

    // The number is read from the leading digits, so "12x" gives 12. An empty value gives 0; the
    // fallback 7 is for a missing key only.
    EXPECT_EQ(s.Int("set", "lang_sel", 7), 12);
    EXPECT_EQ(s.Int("set", "empty", 7), 0);
    EXPECT_EQ(s.Int("set", "missing", 7), 7);
    const struct {
        const char* key;
        std::size_t room;
        const char* expected;
    } strings[] = {
        {"long", 4, "abc"}, {"long", 0, ""}, {"long", 100, "abcdef"},
        {"missing", 4, "fal"},  // the fallback is cut as well
        {"missing", 100, "fallback"},
    };
    // The room includes a terminating null: room 4 leaves three characters, so "abcdef" becomes
    // "abc", and room 0 gives an empty string.
    for (const auto& c : strings) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.room));
        EXPECT_EQ(s.String("english", c.key, "fallback", c.room), c.expected);
    }
}

TEST(IniSnapshot, OnlyAsciiLettersMatchIgnoringCase) {
    // The bytes around A..Z and a..z, and bytes above 0x7F, are no letters.
    const ini::Snapshot s = ini::Snapshot::Parse("[Sec]\nA@Z[=1\na`z{=2\n\xC1=3\n\xE1=4\n");
    // The pairs @ and `, [ and {, and 0xC1 and 0xE1 differ by 0x20, just as A and a do. Folding
    // case by that bit alone would merge them, so "a`z[" would wrongly find an entry.
    const struct {
        const char* key;
        const char* expected;  // nullptr: missing
    } cases[] = {
        {"a@z[", "1"}, {"A@Z[", "1"}, {"a`z{", "2"}, {"A`Z{", "2"},
        {"a`z[", nullptr}, {"a@z{", nullptr},
        {"\xC1", "3"}, {"\xE1", "4"}, {"a", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string* value = s.Find("sEC", c.key);
        if (c.expected == nullptr) {
            EXPECT_EQ(value, nullptr);
        } else {
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(*value, c.expected);
        }
    }
}

TEST(IniSnapshot, LoadReplacesAndAFailedLoadEmpties) {
    test::TempFolder folder;
    const std::string path = folder.File("language.ini");
    test::WriteBytes(path, "[a]\nk=1\n");
    ini::Snapshot s;
    EXPECT_EQ(s.Find("a", "k"), nullptr);
    ASSERT_TRUE(s.Load(path));
    EXPECT_EQ(s.Int("a", "k", 0), 1);
    // Both contents are 8 bytes long under the same path, so a load that compared only name and
    // size would miss the change.
    test::WriteBytes(path, "[b]\nk=2\n");
    ASSERT_TRUE(s.Load(path));
    EXPECT_EQ(s.Find("a", "k"), nullptr);
    EXPECT_EQ(s.Int("b", "k", 0), 2);
    // A failed load must not leave the entries of the previous file behind, so k in [b] is gone
    // afterwards.
    EXPECT_FALSE(s.Load(folder.File("absent.ini")));
    EXPECT_EQ(s.Find("b", "k"), nullptr);
    // The bytes loaded before the failure are parsed again, not taken as known.
    ASSERT_TRUE(s.Load(path));
    EXPECT_EQ(s.Int("b", "k", 0), 2);
}

}  // namespace
}  // namespace quorvex
