// The history of writes: before anything changes an ESC's settings, the set
// it held as last read is kept as a parameter document of its own in
// UserDataFolder()/history, and once the ESC has been read back, the set it
// held after the write too, so that a write-back can prove it talks to the
// ESC the entry came from (Undo, the history list, `write --from N`).
// Entries are numbered by their folder (kind_documents.h); the newest are
// kept, the oldest pruned; the update backups beside them are listed too
// but never pruned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/param_set.h"
#include "files/write_command.h"

namespace quorvex {

struct HistoryItem;

// Where the session keeps the ESC's set before a write.  The window and the
// command line lend it a SettingsHistoryStore; tests a recording one.
class SettingsHistory {
public:
    virtual ~SettingsHistory() = default;
    // Keeps before (the ESC's set as last read, its reply whole) ahead of a
    // write by command that sends sent (the parameter bytes); true with the
    // entry's path, or false with a one-sentence reason in error.  Must be on
    // disk when it returns.
    virtual bool Keep(const ParamSet& before, WriteCommand command,
                      const std::vector<std::uint8_t>& sent, std::string& path,
                      std::string& error) = 0;
    // The read-back of the write kept at path: the set the ESC held after it.
    virtual void Stored(const std::string& /*path*/, const std::vector<std::uint8_t>& /*after*/) {}
    // A write whose set could not be kept (the user wrote anyway, or
    // --no-history): an entry that says so, with what the ESC held after it;
    // false with the reason in error when not even that could be kept.
    virtual bool NoteUnkept(const ParamSet& /*after*/, WriteCommand /*command*/,
                            std::string& /*error*/) {
        return true;
    }
    // The entries and backups, newest first (ListHistory).
    virtual std::vector<HistoryItem> Items() const;
};

// UserDataFolder()/history, "" when no data folder is known.
std::string HistoryFolder();

constexpr std::size_t kHistoryLimit = 200;

// The store in a folder: one new numbered file per entry, written
// atomically; after each successful save the oldest beyond limit are
// removed, never the entry just kept.  Items() lists the folder with the
// backups of backupFolder.
class SettingsHistoryStore final : public SettingsHistory {
public:
    explicit SettingsHistoryStore(std::string folder, std::size_t limit = kHistoryLimit,
                                  std::string backupFolder = "");
    bool Keep(const ParamSet& before, WriteCommand command,
              const std::vector<std::uint8_t>& sent, std::string& path,
              std::string& error) override;
    void Stored(const std::string& path, const std::vector<std::uint8_t>& after) override;
    bool NoteUnkept(const ParamSet& after, WriteCommand command, std::string& error) override;
    std::vector<HistoryItem> Items() const override;

private:
    void Prune(const std::string& kept) const;
    std::string folder_;
    std::size_t limit_;
    std::string backupFolder_;
    // The entry kept last, until its read-back is stored in it.
    struct Open {
        std::string path;
        ParamSet before;
        WriteCommand command = WriteCommand::Unknown;
        std::string time, timeUtc;
        std::vector<std::uint8_t> sent;
    } open_;
};

// One line of the history list.
struct HistoryItem {
    std::string path;
    // What the list, `write --from` and `diff` name it by, the same for as
    // long as it exists: "12" for the entry of number 12, "b3" for backup 3;
    // for a file named by local time its stamp ("20261216-120000").
    std::string ref;
    std::uint64_t sequence = 0;  // 0 for a file named by local time
    std::string time;            // local "YYYY-MM-DD HH:MM:SS", "" when unknown
    // The write it was kept before (FirmwareUpdate for a backup), and its
    // name as the file gives it: a name this version does not know is shown
    // as it stands.
    WriteCommand command = WriteCommand::Unknown;
    std::string commandName;
    std::uint8_t kind = 0;
    std::string version;         // the ESC's firmware when the entry was kept
    bool updateBackup = false;
    bool completed = false;      // a backup's update completed
    // False for a file that cannot be read as an entry; problem says why.
    bool readable = true;
    std::string problem;
    // Kept by a version of the tool that records the set after the write.
    bool recordsAfter = false;
    // False for an entry that only notes a write whose set could not be kept.
    bool beforeKept = true;
    std::vector<std::uint8_t> reply;  // the set before
    // What writing it back sends, by the rule of every document write, when
    // worked out for the ESC connected; empty: reply.
    std::vector<std::uint8_t> writes;
    std::vector<std::uint8_t> sent;   // what the write sent
    // The set read back after the write (after the update, for a backup);
    // none when the read-back never came, or the entry predates the record.
    std::optional<std::vector<std::uint8_t>> after;
    std::string afterVersion;    // a backup: the firmware after the update
    bool writtenBack = false;    // a backup whose settings were written back
    std::string order;           // sorts a folder's files oldest first
};

// The entries of the history folder and the update backups, newest first;
// files that cannot be read are listed as such.
std::vector<HistoryItem> ListHistory(const std::string& historyFolder,
                                     const std::string& backupFolder);
// The list of the user's own folders.
std::vector<HistoryItem> ListUserHistory();

// The entry ref names (HistoryItem::ref): its path, or "" for none.
std::string HistoryEntryPath(const std::vector<HistoryItem>& items, const std::string& ref);

}  // namespace quorvex
