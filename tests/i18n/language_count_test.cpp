// Texts for a count of things: the "_one" variant for one where a section
// has it, the key's own text for every other count and every section without.
#include <gtest/gtest.h>

#include "i18n/language_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

struct Case {
    const char* userFile;
    const char* installedFile;  // "" for no fallback file
    std::uint8_t langFlag;
    long long count;
    const char* expected;
};

const char* const kBoth =
    "[english]\ndone=%1 ESCs done\ndone_one=%1 ESC done\n[chinese]\ndone=已完成 %1 个电调\n";

class LanguageCount : public ::testing::TestWithParam<Case> {};

TEST_P(LanguageCount, PicksTheCountsForm) {
    const Case& c = GetParam();
    test::TempFolder user;
    test::TempFolder installed;
    test::WriteBytes(user.File("language.ini"), c.userFile);
    LanguageFile language;
    language.SetBaseFolder(user.Path());
    if (*c.installedFile != '\0') {
        test::WriteBytes(installed.File("language.ini"), c.installedFile);
        language.SetFallbackFile(installed.File("language.ini"));
    }
    language.SetLangFlag(c.langFlag);
    EXPECT_EQ(language.CountText("done", c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageCount,
    ::testing::Values(
        Case{kBoth, "", 0, 1, "%1 ESC done"},
        Case{kBoth, "", 0, 0, "%1 ESCs done"},
        Case{kBoth, "", 0, 2, "%1 ESCs done"},
        Case{kBoth, "", 0, 11, "%1 ESCs done"},
        Case{kBoth, "", 0, -1, "%1 ESCs done"},
        Case{kBoth, "", 1, 1, "已完成 %1 个电调"},
        // An older copy without the variant: its own text for every count.
        Case{"[english]\ndone=%1 ESCs done\n", "", 0, 1, "%1 ESCs done"},
        // The installed file behind it has the variant.
        Case{"[english]\ndone=%1 ESCs done\n", kBoth, 0, 1, "%1 ESC done"},
        Case{"[english]\n", "", 0, 1, ""}));

TEST(CountKey, OneHasItsVariant) {
    EXPECT_EQ(CountKey("setCount", 1), "setCount_one");
    EXPECT_EQ(CountKey("setCount", 0), "setCount");
    EXPECT_EQ(CountKey("setCount", 2), "setCount");
}

}  // namespace
}  // namespace quorvex
