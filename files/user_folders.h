// The per-user and per-installation places this platform offers.  Each
// platform implements them in a file of its own (user_folders_<platform>.cpp).
// Folders are UTF-8 text.
#pragma once

#include <string>

namespace quorvex {

// The folder for the tool's per-user settings, "" when the platform names none.
std::string UserConfigFolder();
// The folder for the tool's per-user data (update backups), "" when the
// platform names none.
std::string UserDataFolder();
// Where UserDataFolder comes from, for a message when it is "".
std::string UserDataFolderSource();
// The folder that holds the running executable, "" when it cannot be told.
std::string ExecutableFolder();

}  // namespace quorvex
