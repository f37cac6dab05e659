// The per-user folder where a firmware update saves the ESC's parameters
// before the first image byte goes out, and the backups kept there: each
// says whether its update completed, so that the settings of an update that
// failed (the ESC then holds only its loader) can be found again later.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/param_document.h"
#include "files/param_set.h"
#include "files/stored_set.h"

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

// The backups in folder of kind whose update did not complete and whose
// settings were not written back, newest first.  Unreadable files are passed over.
std::vector<StoredSet> UnfinishedBackups(const std::string& folder, std::uint8_t kind);
// The record of a backup read, for writing it again with a member changed.
UpdateRecord UpdateRecordOf(const StoredSet& backup);

}  // namespace quorvex
