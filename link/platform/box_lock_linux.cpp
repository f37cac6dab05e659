// The box's lock on Linux: flock on a descriptor of the hidraw node opened
// for it alone.  flock belongs to that open file, so closing any other
// descriptor of the node (hidapi's, the report-length probe's) keeps it;
// it ends when this descriptor is closed, also when the process dies.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/atomic_file.h"
#include "link/platform/box_lock.h"

namespace quorvex {

struct BoxLock::State {
    int fd = -1;
    std::string holderFile;
    std::string holderText;
};

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().substr(0, 256);
}

}  // namespace

std::string BoxLockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        const std::string folder = runtime;
        ::mkdir(folder.c_str(), 0700);  // normally there already
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return folder;
    }
    // A folder of the user's own: another user's folder of that name is not used.
    const std::string folder = "/tmp/quorvex-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return folder;
}

BoxLock::BoxLock() : state_(std::make_unique<State>()) {}

BoxLock::~BoxLock() {
    if (state_->fd < 0) return;
    // The holder file goes only while it is still ours.
    if (!state_->holderFile.empty() && ReadText(state_->holderFile) == state_->holderText)
        ::unlink(state_->holderFile.c_str());
    ::close(state_->fd);
}

bool BoxLock::Held() const { return state_->fd >= 0; }

bool BoxLock::Acquire(const std::string& path, std::string& busy) {
    busy.clear();
    if (state_->fd >= 0) return true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return true;  // the open of the box itself will say why
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) return true;  // no locks here: nothing to guard with
        const std::string folder = BoxLockFolder();
        busy = BusyText(folder.empty() ? std::string() : ReadText(BoxHolderFile(folder, path)));
        return false;
    }
    state_->fd = fd;
    const std::string folder = BoxLockFolder();
    if (folder.empty()) return true;
    state_->holderFile = BoxHolderFile(folder, path);
    state_->holderText = std::to_string(::getpid()) + " " + program_invocation_short_name + "\n";
    std::string error;
    if (!WriteFileAtomically(state_->holderFile, state_->holderText, error)) state_->holderFile.clear();
    return true;
}

}  // namespace quorvex
