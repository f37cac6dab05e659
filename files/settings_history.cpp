#include "files/settings_history.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/time_text.h"
#include "files/kind_documents.h"
#include "files/param_document.h"
#include "files/update_backup.h"
#include "files/user_folders.h"

namespace quorvex {
namespace {

struct NamedFile {
    DocumentName name;
    std::filesystem::path path;
};

// The entries' files in folder, oldest first.
std::vector<NamedFile> NamedEntries(const std::string& folder) {
    std::vector<NamedFile> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        NamedFile file;
        if (!ParseDocumentName(Utf8FromPath(it->path().filename()), file.name)) continue;
        file.path = it->path();
        entries.push_back(std::move(file));
    }
    std::sort(entries.begin(), entries.end(),
              [](const NamedFile& a, const NamedFile& b) { return a.name.order < b.name.order; });
    return entries;
}

// A folder's items, newest first.
std::vector<HistoryItem> FolderItems(const std::string& folder, bool backups) {
    std::vector<HistoryItem> items;
    if (folder.empty()) return items;
    const auto files = NamedEntries(folder);
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        HistoryItem item;
        item.path = Utf8FromPath(it->path);
        item.sequence = it->name.sequence;
        item.ref = (backups ? "b" : "") +
                   (item.sequence != 0 ? std::to_string(item.sequence) : it->name.stamp);
        item.kind = it->name.kind;
        item.time = it->name.shownTime;
        item.updateBackup = backups;
        item.order = it->name.order;
        item.command = backups ? WriteCommand::FirmwareUpdate : WriteCommand::Unknown;
        item.commandName = WriteCommandName(item.command);
        StoredSet doc;
        if (!ReadStoredSet(item.path, doc, item.problem)) {
            item.readable = false;
            items.push_back(std::move(item));
            continue;
        }
        item.time = doc.time;
        item.kind = doc.kind;
        item.version = doc.version;
        item.reply = std::move(doc.reply);
        item.completed = doc.completed.value_or(false);
        if (!backups) {
            item.command = WriteCommandNamed(doc.command);
            item.commandName = doc.command;
        }
        item.recordsAfter = doc.recordsAfter;
        item.beforeKept = doc.beforeKept;
        item.sent = std::move(doc.sent);
        item.after = std::move(doc.after);
        item.afterVersion = doc.afterVersion;
        item.writtenBack = !doc.writtenBack.empty();
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::vector<HistoryItem> SettingsHistory::Items() const { return {}; }

std::string HistoryFolder() {
    const std::string data = UserDataFolder();
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "history");
}

SettingsHistoryStore::SettingsHistoryStore(std::string folder, std::size_t limit, std::string backupFolder)
    : folder_(std::move(folder)), limit_(limit), backupFolder_(std::move(backupFolder)) {}

bool SettingsHistoryStore::Keep(const ParamSet& before, WriteCommand command,
                                const std::vector<std::uint8_t>& sent, std::string& path,
                                std::string& error) {
    open_ = {};
    if (folder_.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() +
                "), so there is no folder for the history.";
        return false;
    }
    HistoryRecord record;
    record.command = WriteCommandName(command);
    record.time = LocalNowText();
    record.timeUtc = UtcNowText();
    record.reply = before.reply;
    record.sent = sent;
    std::uint64_t sequence = 0;
    if (!SaveNumberedDocument(folder_, before.kind, ParamDocumentText(before, record), path, sequence,
                              error))
        return false;
    open_ = {path, before, command, record.time, record.timeUtc, sent};
    Prune(path);
    return true;
}

void SettingsHistoryStore::Stored(const std::string& path, const std::vector<std::uint8_t>& after) {
    if (path.empty() || path != open_.path) return;
    HistoryRecord record;
    record.command = WriteCommandName(open_.command);
    record.time = open_.time;
    record.timeUtc = open_.timeUtc;
    record.reply = open_.before.reply;
    record.sent = open_.sent;
    record.after = after;
    std::string error;
    // When this fails the entry stays one whose read-back is unknown.
    WriteFileAtomically(path, ParamDocumentText(open_.before, record), error);
    open_ = {};
}

bool SettingsHistoryStore::NoteUnkept(const ParamSet& after, WriteCommand command,
                                      std::string& error) {
    if (folder_.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() + ").";
        return false;
    }
    HistoryRecord record;
    record.command = WriteCommandName(command);
    record.time = LocalNowText();
    record.timeUtc = UtcNowText();
    record.after = after.reply;
    record.beforeKept = false;
    std::string path;
    std::uint64_t sequence = 0;
    if (!SaveNumberedDocument(folder_, after.kind, ParamDocumentText(after, record), path, sequence, error))
        return false;
    Prune(path);
    return true;
}

std::vector<HistoryItem> SettingsHistoryStore::Items() const {
    return ListHistory(folder_, backupFolder_);
}

void SettingsHistoryStore::Prune(const std::string& kept) const {
    const auto entries = NamedEntries(folder_);
    if (entries.size() <= limit_) return;
    std::size_t excess = entries.size() - limit_;
    for (const NamedFile& entry : entries) {
        if (excess == 0) break;
        if (Utf8FromPath(entry.path) == kept) continue;
        std::error_code ec;
        std::filesystem::remove(entry.path, ec);  // one left behind is pruned next time
        --excess;
    }
}

std::vector<HistoryItem> ListHistory(const std::string& historyFolder,
                                     const std::string& backupFolder) {
    const std::vector<HistoryItem> entries = FolderItems(historyFolder, false);
    const std::vector<HistoryItem> backups = FolderItems(backupFolder, true);
    // Each folder in its own order; the two merged by time, a write's entry
    // first within one second (it follows the update it comes after).
    std::vector<HistoryItem> items;
    std::size_t e = 0, b = 0;
    while (e < entries.size() || b < backups.size()) {
        const bool entryFirst =
            b == backups.size() ||
            (e < entries.size() &&
             (entries[e].time.empty() || backups[b].time.empty() || entries[e].time >= backups[b].time));
        items.push_back(entryFirst ? entries[e++] : backups[b++]);
    }
    return items;
}

std::vector<HistoryItem> ListUserHistory() { return ListHistory(HistoryFolder(), BackupFolder()); }

std::string HistoryEntryPath(const std::vector<HistoryItem>& items, const std::string& ref) {
    if (ref.empty()) return {};
    for (const HistoryItem& item : items) {
        if (item.ref == ref) return item.path;
    }
    return {};
}

}  // namespace quorvex
