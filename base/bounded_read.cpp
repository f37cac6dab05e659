// The file's kind is checked before it is opened, so a named pipe is never
// opened at all; the read stops one byte past the limit.
#include "base/bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "base/posix_files.h"

#ifdef QUORVEX_POSIX_FILES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvex {
namespace {

constexpr std::size_t kChunkBytes = 16 * 1024;

FileReadResult Failure(FileReadStatus status, std::string reason) {
    return FileReadResult{status, std::move(reason)};
}

FileReadResult TooLarge(std::size_t maxBytes) {
    return Failure(FileReadStatus::TooLarge,
                   "it is larger than " + std::to_string(maxBytes) + " bytes");
}

FileReadResult NotRegular(bool folder) {
    return Failure(FileReadStatus::NotRegularFile,
                   folder ? "it is a folder" : "it is not a regular file");
}

// One byte past the limit, unless the limit is already the largest size.
std::size_t ReadLimit(std::size_t maxBytes) {
    return maxBytes == std::numeric_limits<std::size_t>::max() ? maxBytes : maxBytes + 1;
}

#ifdef QUORVEX_POSIX_FILES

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

#else

FileReadResult ReadPortable(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        return Failure(FileReadStatus::NotFound, "there is no such file");
    }
    if (ec) return Failure(FileReadStatus::Unreadable, ec.message());
    if (!fs::is_regular_file(status)) return NotRegular(fs::is_directory(status));
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > maxBytes) return TooLarge(maxBytes);

    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure(FileReadStatus::Unreadable, "it cannot be opened");
    const std::size_t limit = ReadLimit(maxBytes);
    std::string content;
    char chunk[kChunkBytes];
    while (content.size() < limit) {
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, limit - content.size())));
        if (in.gcount() <= 0) break;
        content.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return Failure(FileReadStatus::Unreadable, "it cannot be read");
    if (content.size() > maxBytes) return TooLarge(maxBytes);
    bytes = std::move(content);
    return {};
}

#endif

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
#ifdef QUORVEX_POSIX_FILES
    return ReadPosix(path, maxBytes, bytes);
#else
    return ReadPortable(path, maxBytes, bytes);
#endif
}

}  // namespace quorvex
