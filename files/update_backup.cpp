#include "files/update_backup.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"

namespace quorvex {

std::string BackupFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvex/backups";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/quorvex/backups";
    return {};
}

bool SaveUpdateBackup(const std::string& text, std::uint8_t kind, std::string& path,
                      std::string& error) {
    path.clear();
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
    // The window's one thread is the only caller, so the shared tm is safe.
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    char stamp[32] = "00000000-000000";
    if (local != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    const std::string base = folder + "/esc-kind" + std::to_string(kind) + "-" + stamp;
    std::string candidate = base + ".json";
    // A second update within the same second gets a name of its own.
    for (int n = 2; std::filesystem::exists(candidate, ec) && n < 1000; ++n)
        candidate = base + "-" + std::to_string(n) + ".json";
    if (!WriteFileAtomically(candidate, text, error)) return false;
    path = candidate;
    return true;
}

}  // namespace quorvex
