// Atomic replacement on POSIX: write, fsync, keep owner and rights, rename
// over the target (atomic on one file system), fsync the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/atomic_replace.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

std::string Reason(const char* what, const std::string& name, int err) {
    return std::string(what) + " " + name + ": " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;  // the rename itself has happened; this only hardens it
    ::fsync(fd);
    ::close(fd);
}

// Root passes every access() check, so for root the file's own owner write
// bit decides: a file made read-only stays read-only whoever runs the tool.
bool ReadOnlyForUs(const fs::path& target, const struct stat& st, std::string& error) {
    if (::geteuid() == 0) {
        if ((st.st_mode & S_IWUSR) != 0) return false;
        error = "Cannot write " + target.string() + ": it is read-only";
        return true;
    }
    if (::access(target.c_str(), W_OK) == 0) return false;
    error = Reason("Cannot write", target.string(), errno);
    return true;
}

// The replacement gets the owner, group and access rights of the old file.
// The owner goes first: a change of owner clears the set-user-ID bits.
bool KeepOwnerAndMode(int fd, const struct stat& old, const fs::path& target, std::string& error) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int err = errno;
        struct stat now {};
        if (::fstat(fd, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
            error = Reason("Cannot keep the owner and group of", target.string(), err);
            return false;
        }
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        error = Reason("Cannot keep the access rights of", target.string(), errno);
        return false;
    }
    return true;
}

// Gives temp the name target unless something holds that name: link()
// refuses an existing name, so two writers never take the same one.  A file
// system without hard links gets the check-then-rename instead.
int PlaceWithoutReplacing(const std::string& temp, const fs::path& target, bool& taken) {
    if (::link(temp.c_str(), target.c_str()) == 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    const int err = errno;
    if (err == EEXIST) {
        taken = true;
        return err;
    }
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP && err != EMLINK) return err;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) {
        taken = true;
        return EEXIST;
    }
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

bool WriteAtomicallyPosix(const fs::path& target, std::string_view bytes, bool replace, bool& taken,
                          std::string& error) {
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (!replace && (replacing || errno != ENOENT)) {
        taken = replacing || errno == EEXIST;
        error = taken ? "Cannot write " + target.string() + ": it exists already"
                      : Reason("Cannot write", target.string(), errno);
        return false;
    }
    if (!replacing && errno != ENOENT) {
        error = Reason("Cannot write", target.string(), errno);
        return false;
    }
    // A pipe or device keeps its place: renaming a file over /dev/null would
    // take the device away from every program.
    if (replacing && !S_ISREG(old.st_mode)) {
        error = "Cannot write " + target.string() + ": it is not a regular file";
        return false;
    }
    // A file the user made read-only stays as it is, although the folder
    // would let a rename replace it.
    if (replacing && ReadOnlyForUs(target, old, error)) return false;

    // Private until the old file's rights are applied, after the data: a
    // write by a user clears the set-user-ID and set-group-ID bits.
    const std::string temp = TempPathBeside(target, static_cast<long>(::getpid())).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          replacing ? 0600 : 0666);
    if (fd < 0) {
        error = Reason("Cannot create a temporary file beside", target.string(), errno);
        return false;
    }
    int err = 0;
    if (!WriteAll(fd, bytes)) err = errno;
    if (err == 0 && replacing && !KeepOwnerAndMode(fd, old, target, error)) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && replace && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err == 0 && !replace) err = PlaceWithoutReplacing(temp, target, taken);
    if (err != 0) {
        ::unlink(temp.c_str());
        error = taken ? "Cannot write " + target.string() + ": it exists already"
                      : Reason("Cannot write", target.string(), err);
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

}  // namespace

bool PlaceFileAtomically(const fs::path& target, std::string_view bytes, bool replace, bool& taken,
                         std::string& error) {
    taken = false;
    return WriteAtomicallyPosix(target, bytes, replace, taken, error);
}

}  // namespace quorvex
