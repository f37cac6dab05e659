// The local calendar time, from the platform's thread-safe call
// (local_time_<platform>.cpp).
#pragma once

#include <ctime>

namespace quorvex {

// False when the time cannot be broken down (out of the platform's range).
bool LocalTime(std::time_t when, std::tm& out);

}  // namespace quorvex
