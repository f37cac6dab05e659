// The box's lock on Linux: flock on a descriptor of the hidraw node opened
// for it alone.  flock belongs to that open file, so closing any other
// descriptor of the node (hidapi's, the report-length probe's) keeps it;
// it ends when this descriptor is closed, also when the process dies.
//
// The holder file lives in a folder that only this user may write, reached
// through a descriptor of that folder, and is never reached through a link:
// in a folder that others can write a planted link would otherwise have us
// overwrite whatever it names.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/private_runtime_folder.h"
#include "link/platform/box_lock.h"

namespace quorvex {

namespace {

constexpr std::size_t kMaxHolderText = 256;

// The holder file's text; "" when it is missing, no regular file, or a link.
std::string ReadHolder(int folderFd, const std::string& name) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buffer[kMaxHolderText];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes text as the file name in the folder: a new file of our own
// (O_EXCL, never through a link) renamed over name, so a reader sees the
// whole text or none, and a link in name's place is replaced, not followed.
bool WriteHolder(int folderFd, const std::string& name, const std::string& text) {
    const std::string temp = name + ".tmp-" + std::to_string(::getpid());
    ::unlinkat(folderFd, temp.c_str(), 0);  // one left by a process of our number that died
    const int fd = ::openat(folderFd, temp.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, text);
    if (::close(fd) == 0 && written && ::renameat(folderFd, temp.c_str(), folderFd, name.c_str()) == 0)
        return true;
    ::unlinkat(folderFd, temp.c_str(), 0);
    return false;
}

}  // namespace

struct BoxLock::State {
    int fd = -1;
    int folderFd = -1;       // the folder of the holder file while it is ours
    std::string holderName;
    std::string holderText;
};

std::string BoxLockFolder() { return PrivateRuntimeFolder(); }

BoxLock::BoxLock() : state_(std::make_unique<State>()) {}

BoxLock::~BoxLock() {
    if (state_->folderFd >= 0) {
        // The holder file goes only while it is still ours.
        if (ReadHolder(state_->folderFd, state_->holderName) == state_->holderText)
            ::unlinkat(state_->folderFd, state_->holderName.c_str(), 0);
        ::close(state_->folderFd);
    }
    if (state_->fd >= 0) ::close(state_->fd);
}

bool BoxLock::Held() const { return state_->fd >= 0; }

bool BoxLock::Acquire(const std::string& path, std::string& busy) {
    busy.clear();
    if (state_->fd >= 0) return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return true;  // the open of the box itself will say why
    std::string folder;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) return true;  // no locks here: nothing to guard with
        const int folderFd = OpenPrivateRuntimeFolder(folder);
        busy = BusyText(folderFd < 0 ? std::string() : ReadHolder(folderFd, BoxHolderName(path)));
        if (folderFd >= 0) ::close(folderFd);
        return false;
    }
    state_->fd = fd;
    const int folderFd = OpenPrivateRuntimeFolder(folder);
    if (folderFd < 0) return true;  // held all the same; only who holds it cannot be told
    const std::string name = BoxHolderName(path);
    const std::string text = std::to_string(::getpid()) + " " + program_invocation_short_name + "\n";
    if (!WriteHolder(folderFd, name, text)) {
        ::close(folderFd);
        return true;
    }
    state_->folderFd = folderFd;
    state_->holderName = name;
    state_->holderText = text;
    return true;
}

}  // namespace quorvex
