// The shell's known folders on Windows: settings under the roaming
// application data, backups under the local one, each in a quorvex folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/file_path.h"
#include "files/update_backup.h"
#include "files/user_folders.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

TEST(UserFoldersWindows, KnownFoldersHoldAQuorvexFolder) {
    const struct {
        const char* what;
        std::string folder;
        const char* variable;  // the environment's name for the same known folder
    } cases[] = {
        {"settings", UserConfigFolder(), "APPDATA"},
        {"data", UserDataFolder(), "LOCALAPPDATA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.folder.empty());
        const fs::path folder = PathFromUtf8(c.folder);
        EXPECT_TRUE(folder.is_absolute()) << c.folder;
        EXPECT_EQ(folder.filename(), "quorvex");
        const char* known = std::getenv(c.variable);
        if (known == nullptr) GTEST_SKIP() << c.variable << " is not set";
        std::error_code ec;
        EXPECT_TRUE(fs::equivalent(folder.parent_path(), PathFromUtf8(known), ec)) << c.folder;
    }
    EXPECT_NE(UserConfigFolder(), UserDataFolder());
    EXPECT_EQ(PathFromUtf8(BackupFolder()), PathFromUtf8(UserDataFolder()) / "backups");
}

TEST(UserFoldersWindows, ExecutableFolderHoldsThisTest) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_regular_file(PathFromUtf8(folder) / "test_files.exe")) << folder;
}

}  // namespace
}  // namespace quorvex
