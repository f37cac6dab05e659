// The one fixed setting of firmware images: every byte of an image file is
// combined with kImageKey by exclusive-or when the file is loaded, so image
// files for the ESC must have been prepared with the same value.
#pragma once

#include <cstdint>

namespace quorvex {

constexpr std::uint8_t kImageKey = 0x5A;  // image file byte XOR key, the same for all kinds

}  // namespace quorvex
