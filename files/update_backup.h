// The per-user folder where a firmware update saves the ESC's parameters
// before the first image byte goes out, and the backups kept there: each
// says whether its update completed, so that the settings of an update that
// failed (the ESC then holds only its loader) can be found again later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/param_document.h"
#include "files/param_set.h"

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
// The same in any folder (the history of writes names its entries alike).
bool SaveKindDocument(const std::string& folder, const std::string& text, std::uint8_t kind,
                      std::string& path, std::string& error);
// For a file name as SaveKindDocument makes them: the time shown
// ("YYYY-MM-DD HH:MM:SS") and a key that sorts names by time and suffix.
bool KindDocumentStamp(const std::string& name, std::string& shown, std::string& order);

// The parameter document of set with the member "update": whether the update
// completed and the parameter reply's bytes as the ESC sent them.
std::string UpdateBackupText(const ParamSet& set, bool completed);

// What a backup holds for writing it back.
struct UpdateBackup {
    std::string path;
    std::string time;                   // "YYYY-MM-DD HH:MM:SS" from the file name, or ""
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> reply;    // the parameter reply's bytes
    std::optional<bool> completed;      // none in backups of older versions
    std::string command;                // a history entry's write, "" for others
    ParamDocument document;             // the document as read
};

// Reads a parameter document (a backup, or one of read --json); false with a
// one-sentence reason in error when it is not one, or its bytes are not a
// whole reply of its kind.  Documents without "update" (or a history entry's
// "history") take the reply from the parameters' raw bytes.
bool ReadUpdateBackup(const std::string& path, UpdateBackup& backup, std::string& error);
// The newest backup in folder of kind whose update did not complete; newest
// by the time in its name.  Unreadable files are passed over.
std::optional<UpdateBackup> NewestUnfinishedBackup(const std::string& folder, std::uint8_t kind);

}  // namespace quorvex
