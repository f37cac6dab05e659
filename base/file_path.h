// File names travel through the tool as UTF-8 text.  A std::filesystem::path
// made from a plain std::string would read it in the system's code page on
// Windows, so names with non-ASCII characters go through these two.
#pragma once

#include <filesystem>
#include <string>

namespace quorvex {

inline std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace quorvex
