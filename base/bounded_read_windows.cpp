// Reading on Windows: std::filesystem and a stream on the wide path, so
// that names with non-ASCII characters are found.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/bounded_read_parts.h"
#include "base/file_path.h"

namespace quorvex {
namespace {

using namespace read_parts;

FileReadResult ReadPortable(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path name = PathFromUtf8(path);
    const fs::file_status status = fs::status(name, ec);
    // Tested before ec, because a missing name can set ec as well and would then be reported as
    // Unreadable.
    if (status.type() == fs::file_type::not_found) {
        return Failure(FileReadStatus::NotFound, "there is no such file");
    }
    if (ec) return Failure(FileReadStatus::Unreadable, ec.message());
    if (!fs::is_regular_file(status)) return NotRegular(fs::is_directory(status));
    // A failed size query is passed over, since the loop below enforces the limit by itself: with
    // maxBytes 100 it stops at 101 bytes, and that extra byte gives TooLarge.
    const std::uintmax_t size = fs::file_size(name, ec);
    if (!ec && size > maxBytes) return TooLarge(maxBytes);

    std::ifstream in(name, std::ios::binary);
    if (!in) return Failure(FileReadStatus::Unreadable, "it cannot be opened");
    const std::size_t limit = ReadLimit(maxBytes);
    std::string content;
    char chunk[kChunkBytes];
    while (content.size() < limit) {
        in.read(chunk, static_cast<std::streamsize>(std::min(sizeof chunk, limit - content.size())));
        // A short last chunk fails the stream but its bytes still count, so gcount decides. With a
        // larger limit, a 20,000-byte file gives 16,384, then 3,616, then 0.
        if (in.gcount() <= 0) break;
        content.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() is tested, since reaching the end also sets the fail bit.
    if (in.bad()) return Failure(FileReadStatus::Unreadable, "it cannot be read");
    if (content.size() > maxBytes) return TooLarge(maxBytes);
    bytes = std::move(content);
    return {};
}

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    return ReadPortable(path, maxBytes, bytes);
}

}  // namespace quorvex
