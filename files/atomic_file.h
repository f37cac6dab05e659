// Writing a file so that a crash or a full disk never leaves it half-written:
// write a temporary file beside it, flush it to disk, then rename it over.
#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// False with a one-sentence reason in error when the file could not be written;
// the previous file, if any, is then left as it was.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
// The whole file into bytes; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace quorvex
