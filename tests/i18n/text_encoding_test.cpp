/*
 * Checks the conversions between UTF-8 and UTF-16LE byte strings, what damaged input turns into,
 * and cutting text by characters, from tables of cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "i18n/text_encoding.h"

namespace quorvex::text {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, Utf16LeBothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        // Raw bytes, low byte first; the s suffix keeps the embedded NULs, so "A=1" is six bytes
        // here.
        std::string utf16;
    } cases[] = {
        {"ASCII", "A=1"s, "A\0=\0" "1\0"s},
        {"CJK", "文件"s, "\x87\x65\xF6\x4E"s},
        {"surrogate pair", "\xF0\x9F\x98\x80"s, "\x3D\xD8\x00\xDE"s},
        {"empty", ""s, ""s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8ToUtf16Le(c.utf8), c.utf16);
        EXPECT_EQ(Utf16LeToUtf8(c.utf16), c.utf8);
        // Units are byte pairs: the surrogate pair's four bytes count as 2, though it is one
        // character.
        EXPECT_EQ(Utf16Units(c.utf8), c.utf16.size() / 2);
    }
}

TEST(TextEncoding, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf16LeToUtf8("\x00\xD8" "A\0"s), "\xEF\xBF\xBD" "A"s);  // lone high surrogate
    EXPECT_EQ(Utf8ToUtf16Le("\xC3"s), "\xFD\xFF"s);                   // cut sequence
    EXPECT_EQ(Utf8ToUtf16Le("\xC0\xAF"s), "\xFD\xFF\xFD\xFF"s);       // overlong form
}

TEST(TextEncoding, CutCountsCharactersNotBytes) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {"abc"s, 2, "ab"s},
        {"中文字"s, 2, "中文"s},
        {"a\xF0\x9F\x98\x80" "b"s, 2, "a\xF0\x9F\x98\x80"s},
        {"\xE4\xE4\xE4"s, 2, "\xE4\xE4"s},  // stray bytes count one each
        {"ab"s, 5, "ab"s},
        {"ab"s, 0, ""s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A four-byte sequence counts as one character, so max 2 keeps "a" and the emoji, five
        // bytes, and drops "b".
        EXPECT_EQ(CutToCharacters(c.text, c.max), c.expected);
    }
}

}  // namespace
}  // namespace quorvex::text
