// Who writes the documents kept before a write to the ESC: a firmware
// update's parameter backup and the history entry before a parameter write.
// Flushing a file to disk can take tens of milliseconds, longer than the
// window may go without repainting, so the window writes on a thread of its
// own while the exchange asks on each tick whether the document is on disk
// yet.  The command line and the tests write on the caller's thread: the
// outcome is there at once.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

// How a document's save ended.
struct BackupSaved {
    bool ok = false;
    std::string path;   // the new file, when ok
    std::string error;  // one sentence, when not
};

// Every writer runs its writes one after another, in the order given.
class BackupWriter {
public:
    virtual ~BackupWriter() = default;
    // Starts save, which writes a new document and says how it went.  A save
    // still under way is no longer asked about: its file is written all the same.
    virtual void Start(std::function<BackupSaved()> save) = 0;
    // The outcome of the last save once it is on disk or failed, handed out
    // once; none while it runs or when no save is waiting to be collected.
    virtual std::optional<BackupSaved> Poll() = 0;
    // Runs write; nothing waits for it.
    virtual void Run(std::function<void()> write) = 0;
    // Returns once every write given so far is done.
    virtual void Finish() = 0;

    // Starts saving text as a new backup of kind (SaveUpdateBackup).
    void Save(std::string text, std::uint8_t kind);
    // Replaces the file at path with text; when that fails the file keeps
    // its older text.
    void Replace(std::string path, std::string text);
};

// Writes before returning.
class DirectBackupWriter final : public BackupWriter {
public:
    void Start(std::function<BackupSaved()> save) override;
    std::optional<BackupSaved> Poll() override;
    void Run(std::function<void()> write) override;
    void Finish() override {}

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

    void Start(std::function<BackupSaved()> save) override;
    std::optional<BackupSaved> Poll() override;
    void Run(std::function<void()> write) override;
    void Finish() override;

private:
    // Drops the finished writes nobody asks about any more.
    void Prune();

    std::future<BackupSaved> save_;
    std::vector<std::shared_future<void>> others_;  // writes nobody waits for
    std::shared_future<void> last_;                 // the write given last
    std::vector<std::future<BackupSaved>> superseded_;  // saves nobody asks about
};

}  // namespace quorvex
