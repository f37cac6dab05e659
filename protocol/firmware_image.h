// Firmware images: every byte of an image file is combined with kImageKey by
// exclusive-or when the file is loaded, so image files for the ESC must have
// been prepared with the same value.  The length travels in 16 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

constexpr std::uint8_t kImageKey = 0x5A;  // image file byte XOR key, the same for all kinds

enum class ImageRead { Ok, Unreadable, TooLarge, Empty };

// Reads the regular file at path as it lies on disk (the key not yet
// applied), at most one byte more than the length field can carry; bytes
// holds the image on Ok only.
ImageRead ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace quorvex
