// The language file's path, LangFlag from lang_sel and the text lookup by language.
#include <gtest/gtest.h>

#include "i18n/language_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

TEST(LanguageFile, PathInTheBaseFolder) {
    const struct {
        const char* folder;
        const char* path;
    } cases[] = {{"/a/b", "/a/b/language.ini"}, {"/a/b/", "/a/b/language.ini"}, {"", "/language.ini"}};
    for (const auto& c : cases) {
        LanguageFile language;
        language.SetBaseFolder(c.folder);
        EXPECT_EQ(language.Path(), c.path);
    }
}

TEST(LanguageFile, LangFlagAndSectionFromLangSel) {
    const struct {
        const char* setSection;  // nullptr: no file at all
        int flag;
        const char* file;        // the value of key file that Text reads
    } cases[] = {
        {nullptr, 0, ""},
        {"[set]\n", 0, "File"},
        {"[set]\nlang_sel=0\n", 0, "File"},
        {"[set]\nlang_sel=1\n", 1, "文件"},
        {"[set]\nlang_sel=2\n", 2, "File"},    // Chinese font, English texts
        {"[set]\nlang_sel=257\n", 1, "文件"},  // low eight bits
        {"[set]\nlang_sel=-1\n", 255, "File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setSection ? c.setSection : "no file");
        test::TempFolder folder;
        if (c.setSection) {
            test::WriteBytes(folder.File("language.ini"),
                             std::string(c.setSection) + "[english]\nfile=File\n[chinese]\nfile=文件\n");
        }
        LanguageFile language;
        language.SetBaseFolder(folder.Path());
        EXPECT_EQ(language.LoadLangFlag(), c.flag);
        EXPECT_EQ(language.LangFlag(), c.flag);
        EXPECT_EQ(language.Text("file"), c.file);
        EXPECT_EQ(language.Text("missing"), "");
    }
}

TEST(LanguageFile, StoredChoiceIsReadBack) {
    test::TempFolder folder;
    const std::string path = folder.File("language.ini");
    test::WriteBytes(path, "[english]\nfile=File\n[chinese]\nfile=文件\n");
    LanguageFile language;
    language.SetBaseFolder(folder.Path());
    EXPECT_EQ(language.Read("set", "lang_sel"), "");
    ASSERT_TRUE(language.StoreLangSel(1));
    // The stored value shows without a reload: the store leaves no stale copy.
    EXPECT_EQ(language.Read("set", "lang_sel"), "1");
    EXPECT_EQ(language.LoadLangFlag(), 1);
    EXPECT_EQ(language.Text("file"), "文件");
    EXPECT_EQ(test::ReadBytes(path), "[english]\nfile=File\n[chinese]\nfile=文件\n[set]\nlang_sel=1\n");
}

}  // namespace
}  // namespace quorvex
