// What the platforms' ReadRegularFile share (bounded_read_<platform>.cpp).
#pragma once

#include <cstddef>
#include <string>

#include "base/bounded_read.h"

namespace quorvex::read_parts {

constexpr std::size_t kChunkBytes = 16 * 1024;

FileReadResult Failure(FileReadStatus status, std::string reason);
FileReadResult TooLarge(std::size_t maxBytes);
FileReadResult NotRegular(bool folder);
// One byte past the limit, unless the limit is already the largest size.
std::size_t ReadLimit(std::size_t maxBytes);

}  // namespace quorvex::read_parts
