// The lock by LockFileEx on its file: the lock belongs to
// the handle, so a second handle of the same file, also in this process, waits.
#include <windows.h>

#include "base/file_path.h"
#include "base/windows_error.h"
#include "files/folder_lock.h"

namespace quorvex {

FolderLock::FolderLock(const std::string& path, Wait wait) {
    const HANDLE file = ::CreateFileW(PathFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = "Cannot open " + path + ": " + WindowsErrorText(::GetLastError()) + ".";
        return;
    }
    OVERLAPPED at{};
    DWORD flags = LOCKFILE_EXCLUSIVE_LOCK;
    if (wait == Wait::DontBlock) flags |= LOCKFILE_FAIL_IMMEDIATELY;
    if (!::LockFileEx(file, flags, 0, 1, 0, &at)) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_LOCK_VIOLATION && code != ERROR_IO_PENDING)
            error_ = "Cannot lock " + path + ": " + WindowsErrorText(code) + ".";
        ::CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

FolderLock::~FolderLock() {
    if (handle_ == kNone) return;
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED at{};
    ::UnlockFileEx(file, 0, 1, 0, &at);
    ::CloseHandle(file);
}

}  // namespace quorvex
