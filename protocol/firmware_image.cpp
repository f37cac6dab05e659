/*
 * Reads an image file whole into the caller's buffer, unchanged, and reports whether its size lets
 * an update use it.
 */
#include "protocol/firmware_image.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/file_path.h"
#include "base/frames.h"

namespace quorvex {

ImageRead ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A named pipe or a device would block the window or never end.
    const std::filesystem::path name = PathFromUtf8(path);
    // With ec, a failed lookup yields false instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(name, ec)) return ImageRead::Unreadable;
    std::ifstream in(name, std::ios::binary);
    if (!in) return ImageRead::Unreadable;
    bytes.clear();
    char c = 0;
    while (bytes.size() <= kMaxImageLength && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
    // Reaching the end sets eof and fail but not bad, so only a real read error stops here.
    if (in.bad()) return ImageRead::Unreadable;
    if (bytes.size() > kMaxImageLength) return ImageRead::TooLarge;
    if (bytes.empty()) return ImageRead::Empty;
    return ImageRead::Ok;
}

}  // namespace quorvex
