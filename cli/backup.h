// The per-user folder where flash saves the ESC's parameters before an update.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex::cli {

// $XDG_DATA_HOME/quorvex/backups (an absolute XDG_DATA_HOME only), else
// $HOME/.local/share/quorvex/backups; "" when neither variable helps.
std::string BackupFolder();
// Writes text atomically as a new file "esc-kind<kind>-<YYYYMMDD-HHMMSS>.json"
// (a suffix -2, -3 ... when taken) in BackupFolder, creating the folder.
// True with the file's path, or false with a one-sentence reason in error.
bool SaveBackup(const std::string& text, std::uint8_t kind, std::string& path, std::string& error);

}  // namespace quorvex::cli
