// Bytes that look like a firmware image on disk (no pattern, no magic, no
// text), for tests that send an image and are not about how it looks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex::test {

inline std::string FirmwareLikeImage(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 0x2545F491u;
    for (char& b : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

inline std::vector<std::uint8_t> FirmwareLikeBytes(std::size_t size) {
    const std::string bytes = FirmwareLikeImage(size);
    return {bytes.begin(), bytes.end()};
}

}  // namespace quorvex::test
