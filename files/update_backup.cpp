#include "files/update_backup.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/local_time.h"
#include "files/user_folders.h"

namespace quorvex {

std::string BackupFolder() {
    const std::string data = UserDataFolder();
    // Joined with the platform's own separator: the path is shown to the user.
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "backups");
}

bool SaveUpdateBackup(const std::string& text, std::uint8_t kind, std::string& path,
                      std::string& error) {
    path.clear();
    const std::string folder = BackupFolder();
    if (folder.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() +
                "), so there is no folder for the backup.";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(PathFromUtf8(folder), ec);
    if (ec) {
        error = "Cannot create the backup folder " + folder + " (" + ec.message() + ").";
        return false;
    }
    std::tm local{};
    char stamp[32] = "00000000-000000";
    if (LocalTime(std::time(nullptr), local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base =
        Utf8FromPath(PathFromUtf8(folder) / ("esc-kind" + std::to_string(kind) + "-" + stamp));
    std::string candidate = base + ".json";
    // A second update within the same second gets a name of its own.
    for (int n = 2; std::filesystem::exists(PathFromUtf8(candidate), ec) && n < 1000; ++n)
        candidate = base + "-" + std::to_string(n) + ".json";
    if (!WriteFileAtomically(candidate, text, error)) return false;
    path = candidate;
    return true;
}

}  // namespace quorvex
