// The per-user and per-installation places this platform offers.  Each
// platform implements them in a file of its own (user_folders_<platform>.cpp).
#pragma once

#include <string>

namespace quorvex {

// The folder for the tool's per-user settings, "" when the platform names none.
std::string UserConfigFolder();
// The folder that holds the running executable, "" when it cannot be told.
std::string ExecutableFolder();

}  // namespace quorvex
