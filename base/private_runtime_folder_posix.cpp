#include "base/private_runtime_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace quorvex {
namespace {

// A descriptor of folder when it is a folder of this user's that no one else
// may enter (rights exactly 0700), else -1.  A link to such a folder is
// taken only where the folder was named to us.
int OpenPrivateFolder(const std::string& folder, bool followLink) {
    const int fd = ::open(folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 0777) != 0700) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int OpenPrivateRuntimeFolder(std::string& folder) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        folder = runtime;
        ::mkdir(folder.c_str(), 0700);  // normally there already
        const int fd = OpenPrivateFolder(folder, true);
        if (fd >= 0) return fd;
    }
    // A folder of the user's own: another user's folder of that name, or a
    // link in its place, is not used.
    const char* temp = std::getenv("TMPDIR");
    folder = std::string(temp != nullptr && temp[0] == '/' ? temp : "/tmp") + "/quorvex-" +
             std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno == EEXIST) {
        // Ours but made with looser rights (another umask): made private.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) ::fchmod(fd, 0700);
        if (fd >= 0) ::close(fd);
    }
    const int fd = OpenPrivateFolder(folder, false);
    if (fd < 0) folder.clear();
    return fd;
}

std::string PrivateRuntimeFolder() {
    std::string folder;
    const int fd = OpenPrivateRuntimeFolder(folder);
    if (fd >= 0) ::close(fd);
    return folder;
}

}  // namespace quorvex
