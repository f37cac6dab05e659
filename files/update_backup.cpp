#include "files/update_backup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/time_text.h"
#include "files/kind_documents.h"
#include "files/param_document.h"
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

bool ReadUpdateBackup(const std::string& path, UpdateBackup& backup, std::string& error) {
    ParamDocument doc;
    if (!ReadParamDocument(path, doc, error)) return false;
    UpdateBackup read;
    read.path = path;
    read.kind = doc.kind;
    read.version = doc.escVersion;
    DocumentName name;
    if (ParseDocumentName(Utf8FromPath(PathFromUtf8(path).filename()), name)) read.time = name.shownTime;
    const std::size_t length = ParamReplyLengthFor(doc.kind);
    const auto wholeReply = [&](const std::vector<std::uint8_t>& bytes) {
        return !bytes.empty() && (length == 0 || bytes.size() == length);
    };
    const std::optional<std::vector<std::uint8_t>>* after = nullptr;
    if (doc.update) {
        read.completed = doc.update->completed;
        read.timeUtc = doc.update->timeUtc;
        read.afterVersion = doc.update->afterVersion;
        read.writtenBack = doc.update->writtenBack;
        after = &doc.update->after;
    } else if (doc.history) {
        // A history entry: the write it was kept before, and its time.
        read.isHistory = true;
        read.command = doc.history->command;
        if (read.time.empty()) read.time = doc.history->time;
        read.timeUtc = doc.history->timeUtc;
        read.beforeKept = doc.history->beforeKept;
        read.sent = doc.history->sent;
        after = &doc.history->after;
    }
    read.recordsAfter = !read.timeUtc.empty();
    if (const std::string local = LocalTextOfUtc(read.timeUtc); !local.empty()) read.time = local;
    if (after != nullptr && after->has_value()) {
        if (!wholeReply(**after)) {
            error = "The file " + path + " records an incomplete set after its write.";
            return false;
        }
        read.after = **after;
    }
    if (!read.beforeKept) {
        // A note of a write whose set was not kept: only what came after it.
        if (!read.after) {
            error = "The file " + path + " notes a write without the set after it.";
            return false;
        }
    } else if (!DocumentReply(doc, read.reply)) {
        error = "The file " + path + " does not hold every parameter byte of its ESC kind.";
        return false;
    }
    read.document = std::move(doc);
    backup = std::move(read);
    return true;
}

UpdateRecord UpdateRecordOf(const UpdateBackup& backup) {
    UpdateRecord record;
    record.completed = backup.completed.value_or(false);
    record.reply = backup.reply;
    record.timeUtc = backup.timeUtc;
    record.after = backup.after;
    record.afterVersion = backup.afterVersion;
    record.writtenBack = backup.writtenBack;
    return record;
}

std::vector<UpdateBackup> UnfinishedBackups(const std::string& folder, std::uint8_t kind) {
    std::vector<std::pair<std::string, UpdateBackup>> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        DocumentName name;
        if (!ParseDocumentName(Utf8FromPath(it->path().filename()), name) || name.kind != kind) continue;
        UpdateBackup backup;
        std::string error;
        if (!ReadUpdateBackup(Utf8FromPath(it->path()), backup, error)) continue;
        if (backup.kind != kind || backup.completed != false || !backup.writtenBack.empty()) continue;
        found.emplace_back(name.order, std::move(backup));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<UpdateBackup> backups;
    for (auto& [order, backup] : found) backups.push_back(std::move(backup));
    return backups;
}

}  // namespace quorvex
