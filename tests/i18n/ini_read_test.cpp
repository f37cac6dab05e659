// Reading language.ini: name matching, first match, trimming, the 259-character
// room, defaults, encodings and malformed lines.
#include <gtest/gtest.h>

#include <string>

#include "i18n/ini_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::TempFolder;
using test::WriteBytes;

// One file exercising most lookup rules; each case reads one entry of it.
constexpr const char* kSample =
    "orphan=before any section\n"
    "[English]\n"
    "ProName=Quorvex\n"
    "  padded   =   value with blanks   \n"
    "dup=first\n"
    "DUP=second\n"
    "empty=\n"
    "eq=a=b=c\n"
    "quoted=\"in quotes\"\n"
    "items=a| b |\n"
    "garbage line without equals\n"
    "=no key\n"
    "[unclosed\n"
    "; note=comment\n"
    "after=still found\n"
    "[other]\n"
    "only=in other\n"
    "[english]\n"
    "ProName=duplicate section\n"
    "late=in the second english\n";

// An expected value of "<default>" means that the lookup has to find nothing, which keeps a
// missing entry apart from one with an empty value.
struct LookupCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

// The sample's malformed lines matter as much as its entries. "[unclosed" opens no section, so
// "after" still belongs to [English]. The second [english] is not merged into the first, so "late"
// is not found although the key stands in the file.
const LookupCase kLookups[] = {
    {"section and key ignore case", "ENGLISH", "proname", "Quorvex"},
    {"blanks around key and value trimmed", "english", "padded", "value with blanks"},
    {"first of two keys wins", "english", "dup", "first"},
    {"empty value is not the default", "english", "empty", ""},
    {"value keeps later equals signs", "english", "eq", "a=b=c"},
    {"enclosing quotes dropped", "english", "quoted", "in quotes"},
    {"items keep inner blanks", "english", "items", "a| b |"},
    {"entry after malformed lines", "english", "after", "still found"},
    {"first section of a name wins", "english", "ProName", "Quorvex"},
    {"key only in a later duplicate section", "english", "late", "<default>"},
    {"key of another section", "english", "only", "<default>"},
    {"other section", "other", "only", "in other"},
    {"entry before any section", "", "orphan", "<default>"},
    {"missing key", "english", "nothing", "<default>"},
    {"missing section", "chinese", "ProName", "<default>"},
    {"comment is no entry", "english", "; note", "<default>"},
};

TEST(IniRead, LookupRules) {
    for (const char* eol : {"\n", "\r\n"}) {
        TempFolder folder;
        std::string text = kSample;
        if (std::string(eol) == "\r\n") {
            std::string crlf;
            // Turns each "\n" into "\r\n". The expected values stay the same, so the CR must count
            // as part of the line ending and never show up in a value.
            for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            text = crlf;
        }
        const std::string path = folder.File("language.ini");
        WriteBytes(path, text);
        for (const LookupCase& c : kLookups) {
            SCOPED_TRACE(std::string(c.name) + (eol[0] == '\r' ? " (CRLF)" : " (LF)"));
            EXPECT_EQ(ini::ReadString(path, c.section, c.key, "<default>"), c.expected);
        }
    }
}

TEST(IniRead, MissingFileGivesDefaults) {
    TempFolder folder;
    const std::string path = folder.File("absent.ini");
    EXPECT_EQ(ini::ReadString(path, "english", "ProName", "<default>"), "<default>");
    // Without a default argument a missing entry reads as an empty string.
    EXPECT_EQ(ini::ReadString(path, "english", "ProName"), "");
    EXPECT_EQ(ini::ReadInt(path, "set", "lang_sel", 7), 7);
    // A folder of that name is no file either.
    EXPECT_EQ(ini::ReadString(folder.Path(), "english", "ProName", "<default>"), "<default>");
}

// The limit counts characters, not bytes: 259 Chinese characters are 777 bytes and still come back
// whole. In the list case 255 + 4 characters ("|abc") fill the room exactly, so "|def" is lost. In
// the mixed case 258 letters leave room for one more character, and the second Chinese one is
// dropped as a whole.
TEST(IniRead, ValuesAreCutTo259Characters) {
    const std::string chinese = "中";  // one character, three bytes
    struct Case {
        const char* name;
        std::string value;
        std::string expected;
    } cases[] = {
        {"259 ASCII read whole", std::string(259, 'a'), std::string(259, 'a')},
        {"260 ASCII lose the last", std::string(259, 'a') + "z", std::string(259, 'a')},
        {"259 Chinese read whole", [&] { std::string s; for (int i = 0; i < 259; ++i) s += chinese; return s; }(),
         [&] { std::string s; for (int i = 0; i < 259; ++i) s += chinese; return s; }()},
        {"260 Chinese lose the last", [&] { std::string s; for (int i = 0; i < 260; ++i) s += chinese; return s; }(),
         [&] { std::string s; for (int i = 0; i < 259; ++i) s += chinese; return s; }()},
        {"cut never splits a character", std::string(258, 'a') + "中文", std::string(258, 'a') + "中"},
        {"list loses items beyond the room", std::string(255, 'x') + "|abc|def", std::string(255, 'x') + "|abc"},
    };
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, "[english]\nk=" + c.value + "\n");
        EXPECT_EQ(ini::ReadString(path, "english", "k"), c.expected);
    }
}

// Parsing skips leading blanks, takes a sign and digits, and stops at the first other character: "
// 12abc" gives 12 and "0x10" gives 0. An entry that exists without a leading number gives 0, not
// the default.
TEST(IniRead, IntegerOfLeadingSignAndDigits) {
    struct Case {
        const char* value;
        int expected;
    } cases[] = {
        {"0", 0}, {"1", 1}, {"2", 2}, {" 12abc", 12}, {"-3", -3}, {"+4", 4},
        {"abc", 0}, {"", 0}, {"0x10", 0}, {"257", 257},
    };
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Section and key are written in upper case and read in lower case, so the integer lookup
        // has to ignore case as well.
        WriteBytes(path, std::string("[SET]\nLANG_SEL=") + c.value + "\n");
        EXPECT_EQ(ini::ReadInt(path, "set", "lang_sel", 99), c.expected);
    }
    WriteBytes(path, "[set]\nother=1\n");
    // Only a missing key gives the default, here 99.
    EXPECT_EQ(ini::ReadInt(path, "set", "lang_sel", 99), 99);
}

// Hand-made UTF-16LE of ASCII text, so the expectation does not depend on the
// converter under test.
std::string AsciiUtf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        // The high byte of an ASCII character is zero and comes second in little-endian order.
        // Other characters would come out wrong here, so the test adds those as raw bytes.
        out += '\0';
    }
    return out;
}

TEST(IniRead, EncodingsWithByteOrderMarks) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");

    // The mark stands directly before "[set]"; if it were kept as text, the first line would not
    // be a section and lang_sel would not be found.
    WriteBytes(path, "\xEF\xBB\xBF[set]\nlang_sel=1\n[chinese]\nfile=文件\n");
    EXPECT_EQ(ini::ReadInt(path, "set", "lang_sel", 0), 1);
    EXPECT_EQ(ini::ReadString(path, "chinese", "file"), "文件");

    // "[chinese]\r\nfile=" then U+6587 U+4EF6 (文件) and a surrogate pair (U+1F600).
    std::string utf16 = "\xFF\xFE" + AsciiUtf16("[set]\r\nlang_sel=1\r\n[chinese]\r\nfile=");
    // Each unit has its low byte first, so 87 65 is U+6587.
    utf16 += std::string("\x87\x65\xF6\x4E", 4);
    // The explicit length is needed because the bytes contain a NUL, at which a plain literal
    // would end. The units D83D and DE00 combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600,
    // which is the four UTF-8 bytes F0 9F 98 80 expected below.
    utf16 += std::string("\x3D\xD8\x00\xDE", 4);
    utf16 += AsciiUtf16("\r\n");
    WriteBytes(path, utf16);
    EXPECT_EQ(ini::ReadInt(path, "set", "lang_sel", 0), 1);
    EXPECT_EQ(ini::ReadString(path, "chinese", "file"), "文件\xF0\x9F\x98\x80");
}

TEST(IniRead, BrokenBytesNeverCrash) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes inside the literals, which a conversion from a plain char
    // pointer would cut off.
    const std::string cases[] = {
        "\xFF\xFE["s,              // odd UTF-16 length
        "\xFF\xFE\x00\xD8"s,       // lone surrogate
        "[english]\nk=\xC3\n"s,    // cut UTF-8 sequence
        "[english]\nk=a\0b\n"s,    // NUL inside a value
        "\n\n\r\r\n[\n]\n==\n[]\n"s,
        ""s,
    };
    // The results are dropped on purpose: these inputs have no agreed value, and the calls only
    // have to return.
    for (const std::string& bytes : cases) {
        WriteBytes(path, bytes);
        (void)ini::ReadString(path, "english", "k");
        (void)ini::ReadInt(path, "set", "lang_sel", 0);
    }
    // E4 opens a three-byte UTF-8 sequence, but no continuation byte follows. A size of 259 shows
    // that each such byte counts as one character and is returned as a single byte.
    WriteBytes(path, std::string("[english]\nk=") + std::string(300, '\xE4') + "\n");
    EXPECT_EQ(ini::ReadString(path, "english", "k").size(), 259u);  // each stray byte one character
}

}  // namespace
}  // namespace quorvex
