#include "files/settings_history.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/file_path.h"
#include "base/local_time.h"
#include "files/param_document.h"
#include "files/update_backup.h"
#include "files/user_folders.h"

namespace quorvex {
namespace {

std::string NowText() {
    std::tm local{};
    char text[32] = "";
    if (LocalTime(std::time(nullptr), local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The entries' names in folder with their order keys, oldest first.
std::vector<std::pair<std::string, std::filesystem::path>> NamedEntries(const std::string& folder) {
    std::vector<std::pair<std::string, std::filesystem::path>> entries;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string shown, order;
        const std::string name = Utf8FromPath(it->path().filename());
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        if (!KindDocumentStamp(name, shown, order)) continue;
        entries.emplace_back(order, it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

void AddItems(const std::string& folder, bool backups, std::vector<HistoryItem>& items) {
    if (folder.empty()) return;
    for (const auto& [order, path] : NamedEntries(folder)) {
        UpdateBackup doc;
        std::string error;
        if (!ReadUpdateBackup(Utf8FromPath(path), doc, error)) continue;
        HistoryItem item;
        item.path = doc.path;
        item.time = doc.time;
        item.kind = doc.kind;
        item.reply = std::move(doc.reply);
        item.updateBackup = backups;
        item.completed = doc.completed.value_or(false);
        item.command = backups ? "update" : doc.command;
        item.order = order;
        items.push_back(std::move(item));
    }
}

}  // namespace

std::string HistoryFolder() {
    const std::string data = UserDataFolder();
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "history");
}

std::string HistoryEntryText(const ParamSet& set, const std::string& command,
                             const std::string& time) {
    return ParamDocumentText(set, HistoryRecord{command, time, set.reply});
}

bool SettingsHistoryStore::Keep(const ParamSet& before, const std::string& command,
                                std::string& path, std::string& error) {
    if (folder_.empty()) {
        error = "No per-user data folder is known (from " + UserDataFolderSource() +
                "), so there is no folder for the history.";
        return false;
    }
    if (!SaveKindDocument(folder_, HistoryEntryText(before, command, NowText()), before.kind, path,
                          error))
        return false;
    Prune();
    return true;
}

void SettingsHistoryStore::Prune() const {
    const auto entries = NamedEntries(folder_);
    if (entries.size() <= limit_) return;
    for (std::size_t i = 0; i + limit_ < entries.size(); ++i) {
        std::error_code ec;
        std::filesystem::remove(entries[i].second, ec);  // one left behind is pruned next time
    }
}

std::vector<HistoryItem> ListHistory(const std::string& historyFolder,
                                     const std::string& backupFolder) {
    std::vector<HistoryItem> items;
    AddItems(historyFolder, false, items);
    AddItems(backupFolder, true, items);
    // Newest first; within one second a write's entry comes after the update's backup.
    std::stable_sort(items.begin(), items.end(), [](const HistoryItem& a, const HistoryItem& b) {
        if (a.order != b.order) return a.order > b.order;
        return !a.updateBackup && b.updateBackup;
    });
    return items;
}

std::vector<HistoryItem> ListUserHistory() { return ListHistory(HistoryFolder(), BackupFolder()); }

std::string HistoryEntryPath(const std::vector<HistoryItem>& items, const std::string& ref) {
    if (ref.empty() || ref.size() > 6 ||
        !std::all_of(ref.begin(), ref.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return {};
    const std::size_t n = std::stoul(ref);
    return n >= 1 && n <= items.size() ? items[n - 1].path : std::string();
}

}  // namespace quorvex
