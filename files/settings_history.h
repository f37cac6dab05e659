// The history of writes: before anything changes an ESC's settings, the set
// it held as last read is kept as a parameter document of its own in
// UserDataFolder()/history, so that it can be written back later (Undo, the
// history list, `write --from`).  The newest entries are kept, the oldest
// pruned; the update backups beside them are listed too but never pruned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/param_set.h"

namespace quorvex {

// Where the session keeps the ESC's set before a write.  The window and the
// command line lend it a SettingsHistoryStore; tests a recording one.
class SettingsHistory {
public:
    virtual ~SettingsHistory() = default;
    // Keeps before (the ESC's set as last read, its reply whole) ahead of a
    // write by command; true with the entry's path, or false with a
    // one-sentence reason in error.  Must be on disk when it returns.
    virtual bool Keep(const ParamSet& before, const std::string& command, std::string& path,
                      std::string& error) = 0;
};

// UserDataFolder()/history, "" when no data folder is known.
std::string HistoryFolder();

constexpr std::size_t kHistoryLimit = 200;

// The store in a folder: one new file per entry, written atomically, named
// as the update backups are ("esc-kind<K>-<YYYYMMDD-HHMMSS>[-N].json"); after
// each successful save the oldest beyond limit are removed.
class SettingsHistoryStore final : public SettingsHistory {
public:
    explicit SettingsHistoryStore(std::string folder, std::size_t limit = kHistoryLimit)
        : folder_(std::move(folder)), limit_(limit) {}
    bool Keep(const ParamSet& before, const std::string& command, std::string& path,
              std::string& error) override;

private:
    void Prune() const;
    std::string folder_;
    std::size_t limit_;
};

// The document of a history entry: the parameter document of set with the
// member "history": {"command": ..., "time": ..., "reply": [...]}.
std::string HistoryEntryText(const ParamSet& set, const std::string& command,
                             const std::string& time);

// One line of the history list.
struct HistoryItem {
    std::string path;
    std::string time;        // "YYYY-MM-DD HH:MM:SS"
    std::string command;     // the write it was kept before; "update" for a backup
    std::uint8_t kind = 0;
    bool updateBackup = false;
    bool completed = false;  // a backup's update completed
    std::vector<std::uint8_t> reply;
    std::string order;       // sorts by time, then the -N suffix
};

// The entries of the history folder and the update backups, newest first;
// unreadable files are passed over.
std::vector<HistoryItem> ListHistory(const std::string& historyFolder,
                                     const std::string& backupFolder);
// The list of the user's own folders.
std::vector<HistoryItem> ListUserHistory();

// An entry named by its place in the list (1 the newest): its path, or ""
// when ref is not such a number or the list is shorter.
std::string HistoryEntryPath(const std::vector<HistoryItem>& items, const std::string& ref);

}  // namespace quorvex
