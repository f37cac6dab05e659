#include "files/backup_writer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/atomic_file.h"
#include "files/update_backup.h"

namespace quorvex {

namespace {

BackupSaved SaveNow(const std::string& text, std::uint8_t kind) {
    BackupSaved saved;
    saved.ok = SaveUpdateBackup(text, kind, saved.path, saved.error);
    return saved;
}

template <typename Future>
bool Ready(const Future& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

void DirectBackupWriter::Save(std::string text, std::uint8_t kind) { done_ = SaveNow(text, kind); }

std::optional<BackupSaved> DirectBackupWriter::Poll() { return std::exchange(done_, std::nullopt); }

void DirectBackupWriter::Replace(std::string path, std::string text) {
    std::string error;
    WriteFileAtomically(path, text, error);
}

ThreadBackupWriter::~ThreadBackupWriter() {
    // Every future of std::async waits for its write as it goes.
    if (save_.valid()) save_.wait();
    for (auto& f : superseded_) f.wait();
    for (auto& f : others_) f.wait();
}

void ThreadBackupWriter::Save(std::string text, std::uint8_t kind) {
    Prune();
    // Kept aside, not destroyed here: destroying it would wait for its write.
    if (save_.valid()) superseded_.push_back(std::move(save_));
    save_ = std::async(std::launch::async,
                       [text = std::move(text), kind] { return SaveNow(text, kind); });
}

std::optional<BackupSaved> ThreadBackupWriter::Poll() {
    if (!save_.valid() || !Ready(save_)) return std::nullopt;
    return save_.get();
}

void ThreadBackupWriter::Replace(std::string path, std::string text) {
    Prune();
    // In the order given: a later text of a file never lands before an earlier one.
    std::shared_future<void> earlier = lastReplace_;
    lastReplace_ = std::async(std::launch::async, [earlier, path = std::move(path), text = std::move(text)] {
                       if (earlier.valid()) earlier.wait();
                       std::string error;
                       WriteFileAtomically(path, text, error);
                   }).share();
    others_.push_back(lastReplace_);
}

void ThreadBackupWriter::Prune() {
    others_.erase(std::remove_if(others_.begin(), others_.end(), [](const auto& f) { return Ready(f); }),
                  others_.end());
    superseded_.erase(
        std::remove_if(superseded_.begin(), superseded_.end(), [](const auto& f) { return Ready(f); }),
        superseded_.end());
}

}  // namespace quorvex
