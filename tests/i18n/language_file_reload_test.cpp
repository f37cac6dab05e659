// LanguageFile reads its file once and answers lookups from memory: an edit
// shows only after a reload, and a huge file costs one read, not one per text.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "i18n/language_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::TempFolder;
using test::WriteBytes;

TEST(LanguageFileReload, EditShowsAfterReloadAndNotBefore) {
    const struct {
        const char* name;
        std::function<void(LanguageFile&)> refresh;
    } ways[] = {
        {"Reload", [](LanguageFile& l) { l.Reload(); }},
        {"LoadLangFlag", [](LanguageFile& l) { l.LoadLangFlag(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TempFolder folder;
        const std::string path = folder.File("language.ini");
        WriteBytes(path, "[english]\nfile=Old\n[other]\nk=old\n");
        LanguageFile language;
        language.SetBaseFolder(folder.Path());
        EXPECT_EQ(language.Text("file"), "Old");  // the first lookup reads the file

        WriteBytes(path, "[english]\nfile=New\n[other]\nk=new\n");
        EXPECT_EQ(language.Text("file"), "Old");
        EXPECT_EQ(language.Read("other", "k"), "old");

        way.refresh(language);
        EXPECT_EQ(language.Text("file"), "New");
        EXPECT_EQ(language.Read("other", "k"), "new");

        std::filesystem::remove(path);
        way.refresh(language);
        EXPECT_EQ(language.Text("file"), "");  // a file gone has no texts
    }
}

TEST(LanguageFileReload, AnotherBaseFolderIsReadAfresh) {
    TempFolder first, second;
    WriteBytes(first.File("language.ini"), "[english]\nfile=First\n");
    WriteBytes(second.File("language.ini"), "[english]\nfile=Second\n");
    LanguageFile language;
    language.SetBaseFolder(first.Path());
    EXPECT_EQ(language.Text("file"), "First");
    language.SetBaseFolder(second.Path());
    EXPECT_EQ(language.Text("file"), "Second");
}

// A stored choice shows with the file's other texts as they are on disk:
// those the last load read, or an edit made since, whether the edit came
// before the choice was written or after it.
TEST(LanguageFileReload, StoredChoiceShowsWithTheFileAsItIs) {
    const struct {
        const char* name;
        const char* editBefore;  // written after the first load, before the choice; nullptr: none
        const char* editAfter;   // written after the choice, before the reload
        const char* title;       // what the reload shows
    } cases[] = {
        {"untouched", nullptr, nullptr, "Old"},
        {"edited before", "[set]\nlang_sel=0\n[chinese]\ntitle=Before\n", nullptr, "Before"},
        {"edited after", nullptr, "[set]\nlang_sel=1\n[chinese]\ntitle=After\n", "After"},
        {"no set section", "[chinese]\ntitle=Added\n", nullptr, "Added"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.File("language.ini");
        WriteBytes(path, "[set]\nlang_sel=0\n[english]\ntitle=Old\n[chinese]\ntitle=Old\n");
        LanguageFile language;
        language.SetBaseFolder(folder.Path());
        ASSERT_EQ(language.LoadLangFlag(), 0);
        if (c.editBefore != nullptr) WriteBytes(path, c.editBefore);

        ASSERT_TRUE(language.StoreLangSel(1));
        if (c.editAfter != nullptr) WriteBytes(path, c.editAfter);
        EXPECT_EQ(language.LoadLangFlag(), 1);
        EXPECT_EQ(language.Text("title"), c.title);

        LanguageFile fresh;  // what a new start reads
        fresh.SetBaseFolder(folder.Path());
        EXPECT_EQ(fresh.LoadLangFlag(), 1);
        EXPECT_EQ(fresh.Text("title"), c.title);
    }
}

// Copies share what was read, yet each sees the file as of its own last
// reload: an edit reaches a copy that reloads and leaves the others alone.
TEST(LanguageFileReload, CopiesReloadOnTheirOwn) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    WriteBytes(path, "[set]\nlang_sel=1\n[english]\nfile=Old\n[chinese]\nfile=旧\n");
    LanguageFile original;
    original.SetBaseFolder(folder.Path());
    ASSERT_EQ(original.LoadLangFlag(), 1);

    LanguageFile copy = original;
    EXPECT_EQ(copy.Path(), original.Path());
    EXPECT_EQ(copy.Text("file"), "旧");
    WriteBytes(path, "[set]\nlang_sel=0\n[english]\nfile=New\n[chinese]\nfile=新\n");
    EXPECT_EQ(copy.LoadLangFlag(), 0);
    EXPECT_EQ(copy.Text("file"), "New");
    EXPECT_EQ(original.LangFlag(), 1);
    EXPECT_EQ(original.Text("file"), "旧");  // not reloaded: the texts it read

    // Back to the first bytes: a reload of the copy shows them again.
    WriteBytes(path, "[set]\nlang_sel=1\n[english]\nfile=Old\n[chinese]\nfile=旧\n");
    EXPECT_EQ(copy.LoadLangFlag(), 1);
    EXPECT_EQ(copy.Text("file"), "旧");
    std::filesystem::remove(path);
    original.Reload();
    EXPECT_EQ(original.Text("file"), "");
    EXPECT_EQ(copy.Text("file"), "旧");
}

// A copy of a language with a fallback file keeps looking there.
TEST(LanguageFileReload, CopyKeepsTheFallbackFile) {
    TempFolder folder, installed;
    WriteBytes(folder.File("language.ini"), "[english]\nown=Mine\n");
    WriteBytes(installed.File("language.ini"), "[english]\nown=Theirs\nadded=Added\n");
    LanguageFile original;
    original.SetBaseFolder(folder.Path());
    original.SetFallbackFile(installed.File("language.ini"));
    original.Reload();
    const LanguageFile copy = original;
    EXPECT_EQ(copy.FallbackPath(), installed.File("language.ini"));
    EXPECT_EQ(copy.Text("own"), "Mine");
    EXPECT_EQ(copy.Text("added"), "Added");
}

// A million blank lines before the sections: read once, then every lookup is
// answered from memory, so removing the file changes no answer.
TEST(LanguageFileReload, HugeFileIsReadOnce) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    std::string content(1000000, '\n');
    content += "[set]\nlang_sel=1\n[english]\n";
    for (int i = 0; i < 100; ++i) content += "k" + std::to_string(i) + "=english " + std::to_string(i) + "\n";
    content += "[chinese]\n";
    for (int i = 0; i < 100; ++i) content += "k" + std::to_string(i) + "=中文 " + std::to_string(i) + "\n";
    WriteBytes(path, content);

    LanguageFile language;
    language.SetBaseFolder(folder.Path());
    ASSERT_EQ(language.LoadLangFlag(), 1);
    std::filesystem::remove(path);
    for (int i = 0; i < 100; ++i) {
        const std::string key = "K" + std::to_string(i);
        EXPECT_EQ(language.Text(key), "中文 " + std::to_string(i));
        EXPECT_EQ(language.Read("English", key), "english " + std::to_string(i));
    }
}

}  // namespace
}  // namespace quorvex
