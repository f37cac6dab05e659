// The file's kind is checked before it is opened, so a named pipe is never
// opened at all; the read stops one byte past the limit.  The reading itself
// is the platform's (bounded_read_<platform>.cpp).
#include "base/bounded_read.h"

#include <limits>

#include "base/bounded_read_parts.h"

namespace quorvex::read_parts {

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

}  // namespace quorvex::read_parts
