// Writing one entry: only that entry changes, every other byte and the
// file's encoding and line endings stay; what is missing is created.
#include <gtest/gtest.h>

#include <string>

#include "i18n/ini_file.h"
#include "support/temp_folder.h"
#include "i18n/text_encoding.h"

namespace quorvex {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::string WithEol(std::string text, const std::string& eol) {
    std::string out;
    for (char c : text) out += c == '\n' ? eol : std::string(1, c);
    return out;
}

enum class Form { Utf8, Utf8Bom, Utf16Le };

// The file bytes of a text written with "\n" in the given form.
std::string Encode(const std::string& text, Form form, const std::string& eol) {
    const std::string lines = WithEol(text, eol);
    switch (form) {
    case Form::Utf8: return lines;
    case Form::Utf8Bom: return "\xEF\xBB\xBF" + lines;
    case Form::Utf16Le: return "\xFF\xFE" + text::Utf8ToUtf16Le(lines);
    }
    return lines;
}

struct WriteCase {
    const char* name;
    const char* before;  // "\n" stands for the file's line ending
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

const WriteCase kWrites[] = {
    {"existing entry, other case, blanks kept",
     "; 设置\n[Set]\n  Lang_Sel = 1\nx=y\n\n[english]\nfile=文件\n", "set", "lang_sel", "0",
     "; 设置\n[Set]\n  Lang_Sel = 0\nx=y\n\n[english]\nfile=文件\n"},
    {"only the first of two entries",
     "[set]\nlang_sel=1\nlang_sel=1\n", "set", "lang_sel", "0",
     "[set]\nlang_sel=0\nlang_sel=1\n"},
    {"new key after the section's last entry",
     "[english]\na=1\n[set]\nx=y\n\n[chinese]\nb=2\n", "set", "lang_sel", "1",
     "[english]\na=1\n[set]\nx=y\nlang_sel=1\n\n[chinese]\nb=2\n"},
    {"new key in a section that ends the file without a line ending",
     "[a]\nk=v\n[set]", "set", "lang_sel", "1",
     "[a]\nk=v\n[set]\nlang_sel=1"},
    {"new section at the end",
     "[english]\nfile=File\n", "set", "lang_sel", "1",
     "[english]\nfile=File\n[set]\nlang_sel=1\n"},
    {"new section after a last line without line ending",
     "[english]\nfile=File", "set", "lang_sel", "1",
     "[english]\nfile=File\n[set]\nlang_sel=1\n"},
    {"empty file", "", "set", "lang_sel", "1", "[set]\nlang_sel=1\n"},
};

TEST(IniWrite, ChangesOnlyTheOneEntry) {
    const struct {
        Form form;
        const char* eol;
        const char* name;
    } forms[] = {{Form::Utf8, "\n", "UTF-8 LF"},
                 {Form::Utf8, "\r\n", "UTF-8 CRLF"},
                 {Form::Utf8Bom, "\r\n", "UTF-8 BOM CRLF"},
                 {Form::Utf16Le, "\r\n", "UTF-16LE CRLF"},
                 {Form::Utf16Le, "\n", "UTF-16LE LF"}};
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    for (const auto& form : forms) {
        for (const WriteCase& c : kWrites) {
            // An empty file has no encoding or line ending of its own to keep.
            if (std::string(c.before).empty() && std::string(form.name) != "UTF-8 LF") continue;
            SCOPED_TRACE(std::string(form.name) + ": " + c.name);
            WriteBytes(path, Encode(c.before, form.form, form.eol));
            ASSERT_TRUE(ini::WriteString(path, c.section, c.key, c.value));
            EXPECT_EQ(ReadBytes(path), Encode(c.after, form.form, form.eol));
            EXPECT_EQ(ini::ReadString(path, c.section, c.key), c.value);
            EXPECT_EQ(test::CountEntries(folder.Path()), 1);  // no temporary file left
        }
    }
}

TEST(IniWrite, CreatesAMissingFile) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    ASSERT_TRUE(ini::WriteString(path, "set", "lang_sel", "1"));
    EXPECT_EQ(ReadBytes(path), "[set]\nlang_sel=1\n");
    EXPECT_EQ(ini::ReadInt(path, "set", "lang_sel", 0), 1);
}

TEST(IniWrite, FailureLeavesTheFileAsItWas) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    const std::string original = "[set]\nlang_sel=1\n";
    WriteBytes(path, original);

    // Texts that would break the file's structure are refused.
    EXPECT_FALSE(ini::WriteString(path, "set", "lang_sel", "0\n[evil]"));
    EXPECT_FALSE(ini::WriteString(path, "set", "a=b", "0"));
    EXPECT_FALSE(ini::WriteString(path, "se]t", "k", "0"));
    EXPECT_FALSE(ini::WriteString(path, "", "k", "0"));
    EXPECT_EQ(ReadBytes(path), original);

    // A folder that does not exist: nothing is created.
    EXPECT_FALSE(ini::WriteString(folder.File("missing/language.ini"), "set", "lang_sel", "0"));
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));

    // A UTF-16 file with an odd byte count cannot be spliced safely.
    const std::string odd = std::string("\xFF\xFE[\0s\0]\0\n", 9);
    WriteBytes(path, odd);
    EXPECT_FALSE(ini::WriteString(path, "set", "lang_sel", "0"));
    EXPECT_EQ(ReadBytes(path), odd);
}

// Found by fuzz/ini_write.cpp with "[english]-\ntitle = \r": a last line
// without LF whose value ends in CR got an LF appended after it, which made
// that CR part of a CRLF line ending and took it from the value.
TEST(IniWrite, ValueEndingInCrAtTheEndOfTheFileKeepsIt) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    for (const std::string& before : {std::string("[english]-\ntitle = \r"),          // [set] appended
                                      std::string("[set]\ntitle = \r"),                // entry inserted
                                      "\xFF\xFE" + text::Utf8ToUtf16Le("[set]\ntitle = \r")}) {
        SCOPED_TRACE(before);
        WriteBytes(path, before);
        const std::string section = before.find("english") != std::string::npos ? "english" : "set";
        ASSERT_EQ(ini::ReadString(path, section, "title"), "\r");
        ASSERT_TRUE(ini::WriteString(path, "set", "lang_sel", "2"));
        EXPECT_EQ(ini::ReadString(path, section, "title"), "\r");
        EXPECT_EQ(ini::ReadInt(path, "set", "lang_sel", 0), 2);
    }
}

}  // namespace
}  // namespace quorvex
