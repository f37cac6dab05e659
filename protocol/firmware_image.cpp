#include "protocol/firmware_image.h"

#include "base/bounded_read.h"
#include "base/frames.h"

namespace quorvex {

ImageRead ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    // Only a regular file: a named pipe or a device would block the window or never end.
    std::string read;
    const FileReadResult result = ReadRegularFile(path, kMaxImageLength, read);
    if (result.status == FileReadStatus::TooLarge) return ImageRead::TooLarge;
    if (!result.ok()) return ImageRead::Unreadable;
    if (read.empty()) return ImageRead::Empty;
    bytes.assign(read.begin(), read.end());
    return ImageRead::Ok;
}

}  // namespace quorvex
