// Who writes a firmware update's parameter backup to disk.  Flushing a file
// to disk can take tens of milliseconds, longer than the window may go without
// repainting, so the window writes on a thread of its own while the update
// asks on each tick whether the backup is on disk yet.  The command line and
// the tests write on the caller's thread: the outcome is there at once.
#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// How a backup's save ended.
struct BackupSaved {
    bool ok = false;
    std::string path;   // the new file, when ok
    std::string error;  // one sentence, when not
};

class BackupWriter {
public:
    virtual ~BackupWriter() = default;
    // Starts saving text as a new backup of kind (SaveUpdateBackup).  A save
    // still under way is no longer asked about: its file is written all the same.
    virtual void Save(std::string text, std::uint8_t kind) = 0;
    // The outcome of the last save once it is on disk or failed, handed out
    // once; none while it runs or when no save is waiting to be collected.
    virtual std::optional<BackupSaved> Poll() = 0;
    // Replaces the backup at path with text; nothing waits for it, and when it
    // fails the file keeps its older text.
    virtual void Replace(std::string path, std::string text) = 0;
};

// Writes before returning.
class DirectBackupWriter final : public BackupWriter {
public:
    void Save(std::string text, std::uint8_t kind) override;
    std::optional<BackupSaved> Poll() override;
    void Replace(std::string path, std::string text) override;

private:
    std::optional<BackupSaved> done_;
};

// Writes on a thread of its own; destroying it waits for the writes under way.
class ThreadBackupWriter final : public BackupWriter {
public:
    ThreadBackupWriter() = default;
    ~ThreadBackupWriter() override;
    ThreadBackupWriter(const ThreadBackupWriter&) = delete;
    ThreadBackupWriter& operator=(const ThreadBackupWriter&) = delete;

    void Save(std::string text, std::uint8_t kind) override;
    std::optional<BackupSaved> Poll() override;
    void Replace(std::string path, std::string text) override;

private:
    // Drops the finished writes nobody asks about any more.
    void Prune();

    std::future<BackupSaved> save_;
    std::vector<std::shared_future<void>> others_;  // files being replaced
    std::shared_future<void> lastReplace_;
    std::vector<std::future<BackupSaved>> superseded_;  // saves nobody asks about
};

}  // namespace quorvex
