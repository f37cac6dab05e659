// An exclusive lock held while its object lives, by every process of the
// tool alike: one writer at a time takes a folder's next number.  The lock is
// that of a lock file (created when missing, never removed), taken by the
// platform's own call (folder_lock_<platform>.cpp), so a process that dies
// gives it up.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

class FolderLock {
public:
    enum class Wait { Block, DontBlock };
    // Takes the lock of the file at path, whose folder must exist; Block
    // waits for another holder to let go.  Held() tells whether it was taken, Error() why not.
    explicit FolderLock(const std::string& path, Wait wait = Wait::Block);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return handle_ != kNone; }
    // Set when the lock was not taken: a sentence, or "" when only another
    // holder kept it (DontBlock).
    const std::string& Error() const { return error_; }

private:
    static constexpr std::intptr_t kNone = -1;
    std::intptr_t handle_ = kNone;
    std::string error_;
};

}  // namespace quorvex
