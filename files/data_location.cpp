/*
 * Decides which folders language.ini and the pictures come from. CurrentDataFolders gathers the
 * candidates from the running process, and ResolveDataLocation chooses among them by looking at
 * the disk. Choosing can also write: when the installed folder is used and the user folder has no
 * language file, the folder is created and the file copied into it.
 */
#include "files/data_location.h"

#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "files/user_folders.h"

#ifndef QUORVEX_DATA_FROM_BIN
// Relative to the executable's folder, so /usr/bin leads to /usr/share/quorvex.
#define QUORVEX_DATA_FROM_BIN "../share/quorvex"
#endif

namespace quorvex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLanguageFile = "language.ini";
// language.ini is a few kilobytes; anything far larger is no language file.
constexpr std::size_t kMaxLanguageFileBytes = 4 * 1024 * 1024;

// An empty folder would give "/language.ini" in the root, so callers test for empty before they
// use the result on disk.
std::string LanguageFileIn(const std::string& folder) { return folder + "/" + kLanguageFile; }

// Any directory entry counts, even a dangling link: it is the user's.
bool HasEntry(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(PathFromUtf8(path), error));
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    // Compares the folders themselves, not their spelling, so a link to the same folder counts as
    // equal. A folder that cannot be examined counts as different.
    return fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), error) && !error;
}

// Copies the installed language file into the user folder unless the user
// folder has one already; whether the user folder then holds one.
bool SeedUserCopy(const std::string& installedFile, const std::string& userFolder) {
    if (userFolder.empty()) return false;
    const std::string copy = LanguageFileIn(userFolder);
    // Tested before anything is created, so a user folder with its own entry is left untouched.
    if (HasEntry(copy)) return true;
    std::error_code error;
    fs::create_directories(PathFromUtf8(userFolder), error);
    if (error) return false;
    std::string bytes;
    std::string reason;
    // Nothing is written when the installed file cannot be read or exceeds the limit.
    return ReadWholeFile(installedFile, bytes, kMaxLanguageFileBytes) &&
           WriteFileAtomically(copy, bytes, reason);
}

}  // namespace

// The same folder serves for language and pictures, with no fallback file and installed false.
DataLocation InFolder(const std::string& folder) { return {folder, {}, folder, false}; }

DataLocation ResolveDataLocation(const DataFolders& folders) {
    const bool workingHasFile = !folders.working.empty() && HasEntry(LanguageFileIn(folders.working));
    // Started inside the installed data folder, the working directory holds language.ini too.
    // Without this test it would pass for a prepared folder, and the user's own copy would be
    // ignored.
    const bool isInstalled = !folders.installed.empty() && SameFolder(folders.working, folders.installed);
    if (workingHasFile && !isInstalled) return InFolder(folders.working);

    std::error_code error;
    const std::string installedFile = LanguageFileIn(folders.installed);
    if (folders.installed.empty() || !fs::is_regular_file(PathFromUtf8(installedFile), error))
        return InFolder(folders.working);

    DataLocation location;
    location.installed = true;
    location.pictureFolder = folders.installed;
    // The fallback is set only beside a user copy; when the installed file is read directly there
    // is nothing further behind it.
    if (SeedUserCopy(installedFile, folders.user)) {
        location.languageFolder = folders.user;
        location.fallbackLanguageFile = installedFile;
    } else {
        location.languageFolder = folders.installed;
    }
    return location;
}

std::string InstalledDataFolder(const std::string& executableFolder) {
    if (executableFolder.empty()) return {};
    // Resolves ".." in the text alone, without touching the disk, so the folder need not exist.
    fs::path folder = (PathFromUtf8(executableFolder) / QUORVEX_DATA_FROM_BIN).lexically_normal();
    // A path that ends in a slash has an empty last part, and its parent is the same folder
    // without the slash.
    if (!folder.has_filename()) folder = folder.parent_path();  // no trailing '/'
    return Utf8FromPath(folder);
}

DataFolders CurrentDataFolders() {
    DataFolders folders;
    std::error_code error;
    // On failure working stays empty, which ResolveDataLocation takes as holding no language file.
    const fs::path working = fs::current_path(error);
    if (!error) folders.working = Utf8FromPath(working);
    folders.installed = InstalledDataFolder(ExecutableFolder());
    folders.user = UserConfigFolder();
    return folders;
}

}  // namespace quorvex
