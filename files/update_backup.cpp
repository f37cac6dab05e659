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
    // A second update within the same second, also of another process, gets
    // a name of its own: a backup never replaces another.
    for (int n = 1; n < 1000; ++n) {
        const std::string candidate = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".json";
        bool taken = false;
        if (WriteNewFileAtomically(candidate, text, taken, error)) {
            path = candidate;
            return true;
        }
        if (!taken) return false;
    }
    return false;
}

}  // namespace quorvex
