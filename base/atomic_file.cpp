// Atomic replacement: the new content goes to a temporary file beside the
// target, is flushed to the disk and then renamed over the target, so that a
// reader sees either the old or the new file, never a half-written one.
#include "base/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/bounded_read.h"
#include "base/posix_files.h"

#ifdef QUORVEX_POSIX_FILES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvex {
namespace {

namespace fs = std::filesystem;

std::string TempNameFor(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
#ifdef QUORVEX_POSIX_FILES
    const long pid = static_cast<long>(::getpid());
#else
    const long pid = 0;
#endif
    return target.string() + ".tmp-" + std::to_string(pid) + "-" + std::to_string(counter++);
}

// A symbolic link is followed so that the file it names is replaced, not the link.
fs::path ResolveTarget(const std::string& path) {
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) return resolved;
    }
    return target;
}

#ifdef QUORVEX_POSIX_FILES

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

bool WriteAtomicallyPosix(const fs::path& target, std::string_view bytes, std::string& error) {
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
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
    const std::string temp = TempNameFor(target);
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
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        error = Reason("Cannot write", target.string(), err);
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

#else

bool WriteAtomicallyPortable(const fs::path& target, std::string_view bytes, std::string& error) {
    std::error_code statusError;
    const fs::file_status status = fs::status(target, statusError);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "Cannot write " + target.string() + ": it is not a regular file.";
        return false;
    }
    if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        error = "Cannot write " + target.string() + ": it is read-only.";
        return false;
    }
    const std::string temp = TempNameFor(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "Cannot create a temporary file beside " + target.string() + ".";
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            error = "Cannot write " + target.string() + ".";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        error = "Cannot write " + target.string() + ": " + ec.message();
        return false;
    }
    return true;
}

#endif

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "No file name was given.";
        return false;
    }
    const fs::path target = ResolveTarget(path);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        error = "Cannot write " + target.string() + ": it is a folder.";
        return false;
    }
#ifdef QUORVEX_POSIX_FILES
    return WriteAtomicallyPosix(target, bytes, error);
#else
    return WriteAtomicallyPortable(target, bytes, error);
#endif
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes, bytes).ok();
}

}  // namespace quorvex
