#include "files/backup_writer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "base/atomic_file.h"
#include "files/update_backup.h"

namespace quorvex {

namespace {

template <typename Future>
bool Ready(const Future& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Tells the next write in line that this one is over, however it ended.
class Done {
public:
    explicit Done(std::shared_ptr<std::promise<void>> done) : done_(std::move(done)) {}
    ~Done() { done_->set_value(); }
    Done(const Done&) = delete;
    Done& operator=(const Done&) = delete;

private:
    std::shared_ptr<std::promise<void>> done_;
};

}  // namespace

void BackupWriter::Save(std::string text, std::uint8_t kind) {
    Start([text = std::move(text), kind] {
        BackupSaved saved;
        saved.ok = SaveUpdateBackup(text, kind, saved.path, saved.error);
        return saved;
    });
}

void BackupWriter::Replace(std::string path, std::string text) {
    Run([path = std::move(path), text = std::move(text)] {
        std::string error;
        WriteFileAtomically(path, text, error);
    });
}

void DirectBackupWriter::Start(std::function<BackupSaved()> save) { done_ = save(); }

std::optional<BackupSaved> DirectBackupWriter::Poll() { return std::exchange(done_, std::nullopt); }

void DirectBackupWriter::Run(std::function<void()> write) { write(); }

ThreadBackupWriter::~ThreadBackupWriter() { Finish(); }

void ThreadBackupWriter::Finish() {
    // Every future of std::async waits for its write as it goes.
    if (save_.valid()) save_.wait();
    for (auto& f : superseded_) f.wait();
    for (auto& f : others_) f.wait();
    Prune();
}

void ThreadBackupWriter::Start(std::function<BackupSaved()> save) {
    Prune();
    // Kept aside, not destroyed here: destroying it would wait for its write.
    if (save_.valid()) superseded_.push_back(std::move(save_));
    auto done = std::make_shared<std::promise<void>>();
    std::shared_future<void> earlier = std::exchange(last_, done->get_future().share());
    save_ = std::async(std::launch::async, [earlier, done, save = std::move(save)] {
        const Done over(done);
        // In the order given: a history entry and a backup never race for a number.
        if (earlier.valid()) earlier.wait();
        return save();
    });
}

std::optional<BackupSaved> ThreadBackupWriter::Poll() {
    if (!save_.valid() || !Ready(save_)) return std::nullopt;
    // get also leaves save_ invalid, which is why the next Poll returns nothing.
    return save_.get();
}

void ThreadBackupWriter::Run(std::function<void()> write) {
    Prune();
    // In the order given: a later text of a file never lands before an earlier one.
    std::shared_future<void> earlier = last_;
    last_ = std::async(std::launch::async, [earlier, write = std::move(write)] {
                if (earlier.valid()) earlier.wait();
                write();
            }).share();
    others_.push_back(last_);
}

void ThreadBackupWriter::Prune() {
    // Only finished futures are destroyed here, so this does not block the caller.
    others_.erase(std::remove_if(others_.begin(), others_.end(), [](const auto& f) { return Ready(f); }),
                  others_.end());
    superseded_.erase(
        std::remove_if(superseded_.begin(), superseded_.end(), [](const auto& f) { return Ready(f); }),
        superseded_.end());
}

}  // namespace quorvex
