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
// Writes text atomically as a new numbered file "esc-kind<kind>-n<N>.json"
// in BackupFolder (kind_documents.h), creating the folder.  True with the
// file's path, or false with a one-sentence reason in error.
bool SaveUpdateBackup(const std::string& text, std::uint8_t kind, std::string& path,
                      std::string& error);

// The parameter document of set with the member "update": whether the update
// completed and the parameter reply's bytes as the ESC sent them, when it
// was saved, and what update adds besides (param_document.h).
std::string UpdateBackupText(const ParamSet& set, bool completed);
std::string UpdateBackupText(const ParamSet& set, const UpdateRecord& update);

// What a backup holds for writing it back.
struct UpdateBackup {
    std::string path;
    std::string time;                   // "YYYY-MM-DD HH:MM:SS" from the file name, or ""
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> reply;    // the parameter reply's bytes
    std::optional<bool> completed;      // none in backups of older versions
    std::string command;                // a history entry's write, "" for others
    std::string version;                // esc_version: the firmware the set was read from
    bool isHistory = false;             // a history entry, not a backup
    // Written by a version that records the set after the write or update.
    bool recordsAfter = false;
    bool beforeKept = true;             // false: a note of a write whose set was not kept
    std::string timeUtc;
    std::vector<std::uint8_t> sent;     // a history entry: the bytes its write sent
    std::optional<std::vector<std::uint8_t>> after;
    std::string afterVersion;
    std::string writtenBack;            // a backup: when its settings were written back
    ParamDocument document;             // the document as read
};

// Reads a parameter document (a backup, or one of read --json); false with a
// one-sentence reason in error when it is not one, or its bytes are not a
// whole reply of its kind.  Documents without "update" (or a history entry's
// "history") take the reply from the parameters' raw bytes.
bool ReadUpdateBackup(const std::string& path, UpdateBackup& backup, std::string& error);
// The backups in folder of kind whose update did not complete and whose
// settings were not written back, newest first.  Unreadable files are passed over.
std::vector<UpdateBackup> UnfinishedBackups(const std::string& folder, std::uint8_t kind);
// The record of a backup read, for writing it again with a member changed.
UpdateRecord UpdateRecordOf(const UpdateBackup& backup);

}  // namespace quorvex
