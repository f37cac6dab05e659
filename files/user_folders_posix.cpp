// XDG folders and the executable's place on Linux and other POSIX systems.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/user_folders.h"

namespace quorvex {
namespace {

// $<variable>/quorvex when the variable holds an absolute path (the base
// directory rules ignore a relative one), else $HOME/<fallback>/quorvex.
std::string XdgFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvex";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/" + fallback + "/quorvex";
    return {};
}

}  // namespace

std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string UserDataFolderSource() { return "XDG_DATA_HOME or HOME"; }

std::string ExecutableFolder() {
#if defined(__linux__)
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.is_absolute()) return exe.parent_path().string();
#endif
    return {};  // other systems: no installed data folder is found
}

}  // namespace quorvex
