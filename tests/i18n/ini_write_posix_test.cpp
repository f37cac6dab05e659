// Writing an entry on POSIX: a read-only file keeps content and mode.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "i18n/ini_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Also as root, who passes every permission check: the file's own mode decides.
TEST(IniWrite, ReadOnlyFileStaysUntouched) {
    TempFolder folder;
    const std::string path = folder.File("language.ini");
    const std::string original = "[set]\nlang_sel=1\n";
    WriteBytes(path, original);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(ini::WriteString(path, "set", "lang_sel", "0"));
    EXPECT_EQ(ReadBytes(path), original);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(test::CountEntries(folder.Path()), 1);
}

}  // namespace
}  // namespace quorvex
