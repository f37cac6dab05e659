// The language file on POSIX: a named pipe in its place.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "files/unusual_files.h"
#include "i18n/language_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

// A named pipe where language.ini should be: no texts, no hang, and a switch
// of language neither blocks nor replaces the pipe.
TEST(LanguageFile, PipeInPlaceOfTheFile) {
    test::TempFolder folder;
    const std::string fifo = test::MakeFifo(folder.File("language.ini"));
    LanguageFile language;
    language.SetBaseFolder(folder.Path());
    const auto flag = test::WithoutHanging(fifo, [&] { return language.LoadLangFlag(); });
    ASSERT_TRUE(flag.has_value());
    EXPECT_EQ(*flag, 0);
    EXPECT_EQ(language.Text("file"), "");
    const auto stored = test::WithoutHanging(fifo, [&] { return language.StoreLangSel(1); });
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(*stored);
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace quorvex
