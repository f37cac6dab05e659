// Where the data files are found: the working directory when it holds
// language.ini, else the installed data folder with a per-user copy of its
// language.ini that is seeded once, never replaced, and keeps the choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "files/data_location.h"
#include "files/unusual_files.h"
#include "files/user_folders.h"
#include "i18n/language_file.h"
#include "support/temp_folder.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// Tests compare files byte for byte with this text, and the turbo key serves to tell a text taken
// from here from one in an older user copy.
const std::string kInstalledText = "[set]\nlang_sel=0\n[english]\nfile=File\nturbo=Turbo\n";

// A working directory, an installed data folder with language.ini, and a
// per-user folder that does not exist yet.
struct Folders {
    test::TempFolder root;
    DataFolders folders;

    Folders() {
        folders.working = root.File("work");
        folders.installed = root.File("prefix/share/quorvex");
        folders.user = root.File("home/.config/quorvex");
        fs::create_directories(folders.working);
        fs::create_directories(folders.installed);
        test::WriteBytes(folders.installed + "/language.ini", kInstalledText);
    }
    // Where the seeded copy is expected; the constructor creates neither this file nor its folder,
    // so finding it later proves that resolving made it.
    std::string UserFile() const { return folders.user + "/language.ini"; }
};

// The working directory wins although an installed folder is there too, and even though its
// language.ini holds no texts. With no fallback file named, nothing is mixed in from the
// installation.
TEST(DataLocation, WorkingDirectoryWithLanguageFileKeepsEverything) {
    Folders f;
    test::WriteBytes(f.folders.working + "/language.ini", "[english]\n");
    const DataLocation location = ResolveDataLocation(f.folders);
    EXPECT_EQ(location.languageFolder, f.folders.working);
    EXPECT_EQ(location.pictureFolder, f.folders.working);
    EXPECT_EQ(location.fallbackLanguageFile, "");
    EXPECT_FALSE(location.installed);
    EXPECT_FALSE(fs::exists(f.folders.user));  // nothing seeded
}

// A check for regular files only would miss the pipe and fall through to the installed folder.
// Opening it for reading would normally block, as this test has no writer.
TEST(DataLocation, NamedPipeInTheWorkingDirectoryStillCounts) {
    Folders f;
    test::MakeFifo(f.folders.working + "/language.ini");
    EXPECT_EQ(ResolveDataLocation(f.folders).languageFolder, f.folders.working);
}

// Three paths come out: the language folder is the writable per-user one, while pictures and the
// fallback texts still come from the installation, which is not copied as a whole.
TEST(DataLocation, InstalledToolSeedsTheUserCopyOnce) {
    Folders f;
    const DataLocation location = ResolveDataLocation(f.folders);
    EXPECT_TRUE(location.installed);
    EXPECT_EQ(location.languageFolder, f.folders.user);
    EXPECT_EQ(location.fallbackLanguageFile, f.folders.installed + "/language.ini");
    EXPECT_EQ(location.pictureFolder, f.folders.installed);
    EXPECT_EQ(test::ReadBytes(f.UserFile()), kInstalledText);
}

TEST(DataLocation, ExistingUserCopyIsNeverReplaced) {
    Folders f;
    fs::create_directories(f.folders.user);
    test::WriteBytes(f.UserFile(), "[set]\nlang_sel=1\n");
    // The installed file now differs both from the user copy and from its first text, as after an
    // upgrade, so any kind of refresh would show in the bytes read below.
    test::WriteBytes(f.folders.installed + "/language.ini", kInstalledText + "[new]\nkey=1\n");
    EXPECT_EQ(ResolveDataLocation(f.folders).languageFolder, f.folders.user);
    EXPECT_EQ(test::ReadBytes(f.UserFile()), "[set]\nlang_sel=1\n");
}

TEST(DataLocation, UserFolderThatCannotBeMadeLeavesTheInstalledFile) {
    Folders f;
    // The user folder lies under home, so a plain file of that name makes creating the folder
    // fail. The installed file is then used directly and needs no fallback.
    test::WriteBytes(f.root.File("home"), "a file where a folder should be");
    const DataLocation location = ResolveDataLocation(f.folders);
    EXPECT_TRUE(location.installed);
    EXPECT_EQ(location.languageFolder, f.folders.installed);
    EXPECT_EQ(location.fallbackLanguageFile, "");
    f.folders.user.clear();  // no HOME at all
    EXPECT_EQ(ResolveDataLocation(f.folders).languageFolder, f.folders.installed);
}

// This folder holds language.ini, so the working directory rule alone would pick it and the
// language choice would be stored in the installed file. Being the same folder takes precedence,
// and the user copy is used.
TEST(DataLocation, WorkingDirectoryThatIsTheInstalledFolderCountsAsInstalled) {
    Folders f;
    f.folders.working = f.folders.installed;
    const DataLocation location = ResolveDataLocation(f.folders);
    EXPECT_TRUE(location.installed);
    EXPECT_EQ(location.languageFolder, f.folders.user);
}

TEST(DataLocation, NothingFoundLeavesTheWorkingDirectory) {
    Folders f;
    // An installed folder without language.ini counts as no installation, just like the empty path
    // further down.
    fs::remove(f.folders.installed + "/language.ini");
    const DataLocation location = ResolveDataLocation(f.folders);
    EXPECT_FALSE(location.installed);
    EXPECT_EQ(location.languageFolder, f.folders.working);
    f.folders.installed.clear();  // not installed: run from the build tree
    EXPECT_EQ(ResolveDataLocation(f.folders).pictureFolder, f.folders.working);
    EXPECT_FALSE(fs::exists(f.folders.user));
}

// The data folder is derived from the program's folder by swapping its last part: /usr/bin gives
// /usr/share/quorvex. A trailing slash makes no difference, and an unknown, empty folder stays
// empty.
TEST(DataLocation, InstalledDataFolderBesideTheBinFolder) {
    EXPECT_EQ(InstalledDataFolder("/usr/bin"), "/usr/share/quorvex");
    EXPECT_EQ(InstalledDataFolder("/tmp/prefix/bin/"), "/tmp/prefix/share/quorvex");
    EXPECT_EQ(InstalledDataFolder(""), "");
}

TEST(DataLocation, ChoiceIsStoredInTheUserCopyAndNewTextsStillFound) {
    Folders f;
    fs::create_directories(f.folders.user);
    test::WriteBytes(f.UserFile(), "[set]\nlang_sel=0\n[english]\nfile=My File\n");  // an older copy
    const DataLocation location = ResolveDataLocation(f.folders);
    LanguageFile language;
    language.SetBaseFolder(location.languageFolder);
    language.SetFallbackFile(location.fallbackLanguageFile);
    ASSERT_TRUE(language.StoreLangSel(1));

    // A fresh object has nothing in memory, so the 1 it loads must have come from the user copy.
    LanguageFile later;  // the next start
    later.SetBaseFolder(location.languageFolder);
    later.SetFallbackFile(location.fallbackLanguageFile);
    EXPECT_EQ(later.LoadLangFlag(), 1);
    // Both files hold texts only under [english], so the flag goes back to 0 before texts are
    // looked up. The older copy supplies file, and turbo, which it lacks, comes from the fallback.
    later.SetLangFlag(0);
    EXPECT_EQ(later.Text("file"), "My File");
    EXPECT_EQ(later.Text("turbo"), "Turbo");
    EXPECT_EQ(test::ReadBytes(f.folders.installed + "/language.ini"), kInstalledText);
}

// Environment changes last for the whole process, so the fixture puts both variables back for the
// tests that run after it.
class UserConfigFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Save("XDG_CONFIG_HOME", xdg_); Save("HOME", home_); }
    void TearDown() override { Restore("XDG_CONFIG_HOME", xdg_); Restore("HOME", home_); }

private:
    // An empty optional records that the variable was not set, which differs from set to an empty
    // text. The value is copied because a later setenv can invalidate the pointer from getenv.
    static void Save(const char* name, std::optional<std::string>& value) {
        const char* set = std::getenv(name);
        if (set) value = set;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
    }
    std::optional<std::string> xdg_, home_;
};

TEST_F(UserConfigFolderTest, XdgConfigHomeElseHomeConfig) {
    setenv("HOME", "/home/pilot", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(UserConfigFolder(), "/cfg/quorvex");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // ignored, as the XDG rules say
    EXPECT_EQ(UserConfigFolder(), "/home/pilot/.config/quorvex");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(UserConfigFolder(), "/home/pilot/.config/quorvex");
    // With neither variable there is no place to name, and the empty result is what
    // ResolveDataLocation takes as no user folder.
    unsetenv("HOME");
    EXPECT_EQ(UserConfigFolder(), "");
}

// Expects the test program itself to be called test_files, so renaming that build target means
// changing this check.
TEST(ExecutableFolder, HoldsThisTest) {
    const std::string folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder + "/test_files"));
}

}  // namespace
}  // namespace quorvex
