// The lock by flock() on its file: the lock belongs to the
// open file, so a second open of the same file, also in this process, waits.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/folder_lock.h"

namespace quorvex {

FolderLock::FolderLock(const std::string& path, Wait wait) {
    // Not through a link: the lock file is the tool's own.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = "Cannot open " + path + ": " + std::strerror(errno) + ".";
        return;
    }
    const int how = LOCK_EX | (wait == Wait::DontBlock ? LOCK_NB : 0);
    int result = 0;
    while ((result = ::flock(fd, how)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        if (errno != EWOULDBLOCK) error_ = "Cannot lock " + path + ": " + std::strerror(errno) + ".";
        ::close(fd);
        return;
    }
    handle_ = fd;
}

FolderLock::~FolderLock() {
    if (handle_ != kNone) ::close(static_cast<int>(handle_));  // closing lets go of the lock
}

}  // namespace quorvex
