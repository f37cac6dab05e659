// The menu's access keys: where the letter goes into a caption, and the
// caption read back as plain text for places outside the menu.
#include <gtest/gtest.h>

#include "app/presenter/menu_mnemonics.h"

using quorvex::WithMnemonic;
using quorvex::WithoutMnemonic;

namespace {

struct MarkCase {
    const char* caption;
    char letter;
    const char* marked;
};

const MarkCase kMarkCases[] = {
    {"File", 'F', "&File"},
    {"Export Data", 'E', "&Export Data"},
    {"English", 'N', "E&nglish"},        // not a word's first letter, in either case
    {"Exit", 'X', "E&xit"},
    {"Read a Data", 'D', "Read a &Data"},  // a word's first letter before an earlier inner one
    {"Odd data", 'd', "Odd &data"},
    {"文件", 'F', "文件(&F)"},            // no such letter: after it, in capitals
    {"恢复默认参数", 'r', "恢复默认参数(&R)"},
    {"应用参数组…", 'A', "应用参数组(&A)…"},  // before the dots
    {"写入历史...", 'H', "写入历史(&H)..."},
    {"&Datei", 'F', "&Datei"},            // the file's own key wins
    {"Dat&ei", 'F', "Dat&ei"},
    {"Save && Go", 'S', "&Save && Go"},   // "&&" is a plain '&', no key
    {"", 'F', ""},                         // a missing caption stays empty
};

const struct {
    const char* caption;
    const char* plain;
} kPlainCases[] = {
    {"&File", "File"},   {"E&xit", "Exit"},     {"文件(&F)", "文件"},   {"Save && Go", "Save & Go"},
    {"File", "File"},    {"Trailing&", "Trailing"}, {"(&F)", ""},     {"A (&&) B", "A (&) B"},
    {"应用参数组(&A)…", "应用参数组…"},
};

TEST(MenuMnemonics, MarksTheLetterOrAddsIt) {
    for (const MarkCase& c : kMarkCases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(WithMnemonic(c.caption, c.letter), c.marked);
    }
}

TEST(MenuMnemonics, PlainTextLeavesTheKeyOut) {
    for (const auto& c : kPlainCases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(WithoutMnemonic(c.caption), c.plain);
    }
}

TEST(MenuMnemonics, PlainTextOfAMarkedCaptionIsTheCaption) {
    for (const MarkCase& c : kMarkCases) {
        if (std::string(c.caption).find('&') != std::string::npos) continue;
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(WithoutMnemonic(WithMnemonic(c.caption, c.letter)), c.caption);
    }
}

}  // namespace
