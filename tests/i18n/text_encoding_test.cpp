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

TEST(TextEncoding, CharAtDecodesOneCharacterOrOneStrayByte) {
    struct Case {
        const char* name;
        std::string text;
        char32_t expected;
        std::size_t length;
    } cases[] = {
        {"ASCII", "A"s, U'A', 1},
        {"two bytes", "\xC3\xA9"s, 0xE9, 2},
        {"CJK", "\xE6\x96\x87"s, 0x6587, 3},
        {"four bytes", "\xF0\x9F\x98\x80"s, 0x1F600, 4},
        {"cut by the end", "\xE6\x96"s, 0xFFFD, 1},
        {"overlong", "\xC0\xAF"s, 0xFFFD, 1},
        {"surrogate", "\xED\xA0\x80"s, 0xFFFD, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80"s, 0xFFFD, 1},
        {"stray continuation", "\x80" "A"s, 0xFFFD, 1},
        {"lead before ASCII", "\xE6" "AB"s, 0xFFFD, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t length = 0;
        EXPECT_EQ(CharAt(c.text, 0, length), c.expected);
        EXPECT_EQ(length, c.length);
    }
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
        {"abc"s, 3, "abc"s},
        {"中"s, 3, "中"s},        // as many bytes as the room
        {"中文"s, 3, "中文"s},    // more bytes, fewer characters
        {"中文字x"s, 3, "中文字"s},
        {"ab\xE4\xB8"s, 3, "ab\xE4"s},  // a sequence cut off: one character a byte
        {"ab\xE4\xB8"s, 4, "ab\xE4\xB8"s},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80"s, 1, "\xF0\x9F\x98\x80"s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CutToCharacters(c.text, c.max), c.expected);
    }
}

}  // namespace
}  // namespace quorvex::text
