/*
 * Saves a text as a new JSON file in the user's backup folder, creating the folder when needed.
 * The file name carries the ESC kind and the local time, and a counter is added when that name is
 * taken.
 */
#include "cli/backup.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "files/atomic_file.h"

namespace quorvex::cli {

// A relative XDG_DATA_HOME is ignored in favour of HOME. An empty result means no folder could be
// determined, which SaveBackup turns into an error.
std::string BackupFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvex/backups";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/quorvex/backups";
    return {};
}

bool SaveBackup(const std::string& text, std::uint8_t kind, std::string& path, std::string& error) {
    const std::string folder = BackupFolder();
    if (folder.empty()) {
        error = "Neither XDG_DATA_HOME nor HOME is set, so there is no folder for the backup.";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "Cannot create the backup folder " + folder + " (" + ec.message() + ").";
        return false;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/esc-kind" + std::to_string(kind) + "-" + stamp;
    path = base + ".json";
    // Two backups within one second share a stamp, so the second becomes base-2.json, the third
    // base-3.json.
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = base + "-" + std::to_string(n) + ".json";
    return WriteFileAtomically(path, text, error);
}

}  // namespace quorvex::cli
