// Reading a file the user named, safely: only a regular file is opened (a
// named pipe would block the open, a device may never end), and never more
// than a given number of bytes is read.
#pragma once

#include <cstddef>
#include <string>

namespace quorvex {

enum class FileReadStatus {
    Ok,
    NotFound,        // nothing of that name (a dangling symbolic link included)
    NotRegularFile,  // a folder, named pipe, device or socket: never opened
    Unreadable,      // no permission, or a read error
    TooLarge,        // more than maxBytes bytes
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Ok;
    std::string reason;  // a short human reason without the path, "" when Ok

    bool ok() const { return status == FileReadStatus::Ok; }
};

// Symbolic links are followed.  On Ok, bytes holds the whole file (at most
// maxBytes bytes); on any failure bytes is left unchanged.  At most
// maxBytes + 1 bytes are ever read, so a file that keeps growing or lies
// about its size is still told apart promptly.
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

}  // namespace quorvex
