// The fallback file behind a user's copy of language.ini: entries the copy
// lacks come from it, the copy's own entries and choice win, and it is
// never written.
#include <gtest/gtest.h>

#include "i18n/language_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

struct Files {
    test::TempFolder user;
    test::TempFolder installed;
    LanguageFile language;

    Files(const std::string& userText, const std::string& installedText) {
        test::WriteBytes(user.File("language.ini"), userText);
        test::WriteBytes(installed.File("language.ini"), installedText);
        language.SetBaseFolder(user.Path());
        language.SetFallbackFile(installed.File("language.ini"));
    }
};

const std::string kInstalled =
    "[set]\nlang_sel=0\n[english]\nfile=File\nturbo=Turbo\n[chinese]\nfile=文件\nturbo=涡轮\n"
    "[air_field_E]\nAirbec=BEC\n";

TEST(LanguageFallback, MissingEntriesComeFromTheFallbackFile) {
    Files files("[set]\nlang_sel=0\n[english]\nfile=Old File\n", kInstalled);
    files.language.LoadLangFlag();
    EXPECT_EQ(files.language.Text("file"), "Old File");  // the user's copy wins
    EXPECT_EQ(files.language.Text("turbo"), "Turbo");    // only the newer file has it
    EXPECT_EQ(files.language.Read("air_field_E", "Airbec"), "BEC");  // a whole section too
    EXPECT_EQ(files.language.Text("missing"), "");
}

TEST(LanguageFallback, TheCopysChoiceWinsAndIsStoredInTheCopyOnly) {
    Files files("[set]\nlang_sel=1\n[english]\nfile=File\n", kInstalled);
    EXPECT_EQ(files.language.LoadLangFlag(), 1);
    EXPECT_EQ(files.language.Text("file"), "文件");  // the copy has no [chinese] at all

    ASSERT_TRUE(files.language.StoreLangSel(0));
    EXPECT_EQ(files.language.LoadLangFlag(), 0);
    EXPECT_EQ(test::ReadBytes(files.installed.File("language.ini")), kInstalled);
    EXPECT_NE(test::ReadBytes(files.user.File("language.ini")).find("lang_sel=0"), std::string::npos);
}

TEST(LanguageFallback, ChoiceMissingFromTheCopyComesFromTheFallbackFile) {
    Files files("[english]\nfile=File\n", "[set]\nlang_sel=1\n[chinese]\nfile=文件\n");
    EXPECT_EQ(files.language.LoadLangFlag(), 1);
}

TEST(LanguageFallback, UnreadableCopyLeavesTheFallbackTexts) {
    test::TempFolder empty;  // no language.ini in it
    Files files("", kInstalled);
    files.language.SetBaseFolder(empty.Path());
    files.language.LoadLangFlag();
    EXPECT_EQ(files.language.Text("file"), "File");
}

TEST(LanguageFallback, EditOfTheFallbackFileShowsAfterReload) {
    Files files("[english]\nfile=File\n", kInstalled);
    EXPECT_EQ(files.language.Text("turbo"), "Turbo");
    test::WriteBytes(files.installed.File("language.ini"), "[english]\nturbo=Turbo 2\n");
    EXPECT_EQ(files.language.Text("turbo"), "Turbo");  // read once, looked up in memory
    files.language.Reload();
    EXPECT_EQ(files.language.Text("turbo"), "Turbo 2");
}

TEST(LanguageFallback, NoFallbackByDefaultAndAfterClearing) {
    Files files("[english]\nfile=File\n", kInstalled);
    files.language.SetFallbackFile("");
    EXPECT_EQ(files.language.Text("turbo"), "");
    LanguageFile plain;
    EXPECT_EQ(plain.FallbackPath(), "");
}

}  // namespace
}  // namespace quorvex
