// Writing a file so that a crash or a full disk never leaves it half-written:
// write a temporary file beside it, flush it to disk, then rename it over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvex {

// False with a one-sentence reason in error when the file could not be written;
// the previous file, if any, is then left as it was.  Refused: a folder, pipe
// or device in the way, a file read-only for us (for root: its owner write
// bit is clear), and one whose owner and group could not be kept; a replaced
// file keeps owner, group and access rights.  A symbolic link is followed:
// the file it names is replaced.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);
// The same for a file that must be new: nothing of that name is ever
// replaced, also when another writer takes the name meanwhile; false with
// taken set when the name was taken.
bool WriteNewFileAtomically(const std::string& path, std::string_view bytes, bool& taken,
                            std::string& error);
// Generous for any document the tool reads whole, yet bounded: a huge or
// endless file is refused instead of filling the memory.
constexpr std::size_t kMaxWholeFileBytes = 64 * 1024 * 1024;

// The whole file into bytes; false (bytes unchanged) when it is missing,
// unreadable, no regular file (a folder, pipe or device is never opened) or
// larger than maxBytes.  ReadRegularFile (files/bounded_read.h) tells why.
bool ReadWholeFile(const std::string& path, std::string& bytes,
                   std::size_t maxBytes = kMaxWholeFileBytes);

}  // namespace quorvex
