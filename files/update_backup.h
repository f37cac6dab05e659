// The per-user folder where a firmware update saves the ESC's parameters
// before the first image byte goes out.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

// UserDataFolder()/backups: $XDG_DATA_HOME/quorvex/backups (an absolute
// XDG_DATA_HOME only), else $HOME/.local/share/quorvex/backups on POSIX,
// %LOCALAPPDATA%\quorvex\backups on Windows; "" when none is known.
std::string BackupFolder();
// Writes text atomically as a new file "esc-kind<kind>-<YYYYMMDD-HHMMSS>.json"
// (a suffix -2, -3 ... when taken) in BackupFolder, creating the folder.
// True with the file's path, or false with a one-sentence reason in error.
bool SaveUpdateBackup(const std::string& text, std::uint8_t kind, std::string& path,
                      std::string& error);

}  // namespace quorvex
