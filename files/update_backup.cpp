/*
 * Writes the parameter documents kept around a firmware update and finds the ones still needed.
 * UpdateBackupText makes the text that SaveUpdateBackup stores, and UnfinishedBackups reads such
 * files back through ReadStoredSet. UpdateRecordOf turns a set read back into a record the second
 * UpdateBackupText accepts, so a backup can be rewritten with one member changed.
 */
#include "files/update_backup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "base/time_text.h"
#include "files/kind_documents.h"
#include "files/user_folders.h"

namespace quorvex {

std::string BackupFolder() {
    const std::string data = UserDataFolder();
    // Joined with the platform's own separator: the path is shown to the user.
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "backups");
}

bool SaveUpdateBackup(const std::string& text, std::uint8_t kind, std::string& path,
                      std::string& error) {
    path.clear();
    const std::string folder = BackupFolder();
    if (folder.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() +
                "), so there is no folder for the backup.";
        return false;
    }
    // SaveNumberedDocument also reports a sequence number, which is dropped here.
    std::uint64_t sequence = 0;
    return SaveNumberedDocument(folder, kind, text, path, sequence, error);
}

std::string UpdateBackupText(const ParamSet& set, bool completed) {
    UpdateRecord record;
    record.completed = completed;
    record.reply = set.reply;
    record.timeUtc = UtcNowText();
    return ParamDocumentText(set, record);
}

std::string UpdateBackupText(const ParamSet& set, const UpdateRecord& update) {
    return ParamDocumentText(set, update);
}

UpdateRecord UpdateRecordOf(const StoredSet& backup) {
    UpdateRecord record;
    // A set that has no completed flag becomes a record of an update that did not complete.
    record.completed = backup.completed.value_or(false);
    record.reply = backup.reply;
    record.timeUtc = backup.timeUtc;
    record.after = backup.after;
    record.afterVersion = backup.afterVersion;
    record.writtenBack = backup.writtenBack;
    return record;
}

std::vector<StoredSet> UnfinishedBackups(const std::string& folder, std::uint8_t kind) {
    std::vector<std::pair<std::string, StoredSet>> found;
    std::error_code ec;
    // With the error code overloads a missing folder gives an empty list instead of an exception,
    // and a failing step ends the walk with what was found so far.
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        DocumentName name;
        // The name is checked first, so files of other kinds are not opened.
        if (!ParseDocumentName(Utf8FromPath(it->path().filename()), name) || name.kind != kind) continue;
        StoredSet backup;
        std::string error;
        if (!ReadStoredSet(Utf8FromPath(it->path()), backup, error)) continue;
        // completed is optional: false is kept, while true and an absent value both differ from
        // false and are skipped.
        if (backup.kind != kind || backup.completed != false || !backup.writtenBack.empty()) continue;
        found.emplace_back(name.order, std::move(backup));
    }
    // Sorted descending by the order text taken from the file name, not by the time inside the
    // document.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<StoredSet> backups;
    for (auto& [order, backup] : found) backups.push_back(std::move(backup));
    return backups;
}

}  // namespace quorvex
