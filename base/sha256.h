// SHA-256 of a byte string, as `sha256sum` prints it, so that a user can
// tell which file went to the ESC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvex {

// 64 lower-case hex digits.
std::string Sha256Hex(const std::vector<std::uint8_t>& bytes);

}  // namespace quorvex
