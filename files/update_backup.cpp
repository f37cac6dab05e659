#include "files/update_backup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/local_time.h"
#include "files/param_document.h"
#include "files/user_folders.h"

namespace quorvex {
namespace {

// "esc-kind2-20261216-120000-3.json": the time shown and the order key.
bool StampOfName(const std::string& name, std::string& shown, std::string& order) {
    const std::size_t dash = name.find('-', 8);
    if (name.rfind("esc-kind", 0) != 0 || dash == std::string::npos || name.size() < dash + 16)
        return false;
    const std::string stamp = name.substr(dash + 1, 15);  // YYYYMMDD-HHMMSS
    for (std::size_t k = 0; k < stamp.size(); ++k) {
        if (k == 8 ? stamp[k] != '-' : !std::isdigit(static_cast<unsigned char>(stamp[k]))) return false;
    }
    shown = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
            stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
    // The suffix -2, -3 ... of a second backup within one second sorts after it.
    std::string suffix = name.substr(dash + 16);
    const std::size_t dot = suffix.rfind(".json");
    if (dot != std::string::npos) suffix.erase(dot);
    const int n = suffix.size() > 1 && suffix[0] == '-' ? std::atoi(suffix.c_str() + 1) : 1;
    char serial[16];
    std::snprintf(serial, sizeof serial, "%06d", std::max(n, 1));
    order = stamp + serial;
    return true;
}

}  // namespace

std::string BackupFolder() {
    const std::string data = UserDataFolder();
    // Joined with the platform's own separator: the path is shown to the user.
    return data.empty() ? std::string() : Utf8FromPath(PathFromUtf8(data) / "backups");
}

bool KindDocumentStamp(const std::string& name, std::string& shown, std::string& order) {
    return StampOfName(name, shown, order);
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
    return SaveKindDocument(folder, text, kind, path, error);
}

bool SaveKindDocument(const std::string& folder, const std::string& text, std::uint8_t kind,
                      std::string& path, std::string& error) {
    path.clear();
    std::error_code ec;
    std::filesystem::create_directories(PathFromUtf8(folder), ec);
    if (ec) {
        error = "Cannot create the folder " + folder + " (" + ec.message() + ").";
        return false;
    }
    std::tm local{};
    char stamp[32] = "00000000-000000";
    if (LocalTime(std::time(nullptr), local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base =
        Utf8FromPath(PathFromUtf8(folder) / ("esc-kind" + std::to_string(kind) + "-" + stamp));
    // A second document within the same second, also of another process,
    // gets a name of its own: one never replaces another.  Its number comes
    // after every number of that second in the folder, of any kind, so that a
    // name freed by pruning is not taken again by a newer document, which
    // would then sort as the oldest.
    int first = 1;
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string shown, order;
        if (StampOfName(Utf8FromPath(it->path().filename()), shown, order) &&
            order.compare(0, 15, stamp) == 0)
            first = std::max(first, std::atoi(order.c_str() + 15) + 1);
    }
    for (int n = first; n < first + 1000; ++n) {
        const std::string candidate = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".json";
        bool taken = false;
        if (WriteNewFileAtomically(candidate, text, taken, error)) {
            path = candidate;
            return true;
        }
        if (!taken) return false;
    }
    error = "Every name for a document of this second in " + folder + " is taken.";
    return false;
}

}  // namespace quorvex

namespace quorvex {

std::string UpdateBackupText(const ParamSet& set, bool completed) {
    return ParamDocumentText(set, UpdateRecord{completed, set.reply});
}

bool ReadUpdateBackup(const std::string& path, UpdateBackup& backup, std::string& error) {
    ParamDocument doc;
    if (!ReadParamDocument(path, doc, error)) return false;
    UpdateBackup read;
    read.path = path;
    read.kind = doc.kind;
    std::string order;
    StampOfName(Utf8FromPath(PathFromUtf8(path).filename()), read.time, order);
    if (doc.update) {
        read.completed = doc.update->completed;
    } else if (doc.history) {
        // A history entry: the write it was kept before, and its time.
        read.command = doc.history->command;
        if (read.time.empty()) read.time = doc.history->time;
    }
    if (!DocumentReply(doc, read.reply)) {
        error = "The file " + path + " does not hold every parameter byte of its ESC kind.";
        return false;
    }
    read.document = std::move(doc);
    backup = std::move(read);
    return true;
}

std::optional<UpdateBackup> NewestUnfinishedBackup(const std::string& folder, std::uint8_t kind) {
    std::optional<UpdateBackup> newest;
    std::string newestOrder;
    std::error_code ec;
    const std::string prefix = "esc-kind" + std::to_string(kind) + "-";
    for (std::filesystem::directory_iterator it(PathFromUtf8(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        std::string shown, order;
        if (name.rfind(prefix, 0) != 0 || !StampOfName(name, shown, order)) continue;
        if (newest && order <= newestOrder) continue;
        UpdateBackup backup;
        std::string error;
        if (!ReadUpdateBackup(Utf8FromPath(it->path()), backup, error)) continue;
        if (backup.kind != kind || backup.completed != false) continue;
        newest = std::move(backup);
        newestOrder = order;
    }
    return newest;
}

}  // namespace quorvex
