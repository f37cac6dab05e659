// XDG folders and the executable's place on Linux and other POSIX systems.
#include "base/posix_files.h"

#if defined(QUORVEX_POSIX_FILES)

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "files/user_folders.h"

namespace quorvex {

std::string UserConfigFolder() {
    // The base directory specification ignores a relative XDG_CONFIG_HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/quorvex";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/quorvex";
    return {};
}

std::string ExecutableFolder() {
#if defined(__linux__)
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.is_absolute()) return exe.parent_path().string();
#endif
    return {};  // other systems: no installed data folder is found
}

}  // namespace quorvex

#endif
