// Reading on POSIX: stat, then an open that cannot block on a pipe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/bounded_read_parts.h"

namespace quorvex {
namespace {

using namespace read_parts;

FileReadResult FromErrno(int err) {
    if (err == ENOENT || err == ENOTDIR) return Failure(FileReadStatus::NotFound, "there is no such file");
    return Failure(FileReadStatus::Unreadable, std::strerror(err));
}

FileReadResult ReadPosix(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(S_ISDIR(st.st_mode));
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return TooLarge(maxBytes);

    // O_NONBLOCK: should the name have become a pipe since the check, the
    // open returns at once instead of waiting for a writer, and fstat refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return FromErrno(errno);
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return FromErrno(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return NotRegular(S_ISDIR(st.st_mode));
    }

    const std::size_t limit = ReadLimit(maxBytes);
    std::string content;
    content.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes));
    char chunk[kChunkBytes];
    int err = 0;
    while (content.size() < limit) {
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, limit - content.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            err = errno;
            break;
        }
        if (got == 0) break;
        content.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (err != 0) return Failure(FileReadStatus::Unreadable, std::strerror(err));
    if (content.size() > maxBytes) return TooLarge(maxBytes);
    bytes = std::move(content);
    return {};
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    return ReadPosix(path, maxBytes, bytes);
}

}  // namespace quorvex
