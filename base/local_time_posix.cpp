/*
 * Breaks a time down with localtime_r, where null means failure.
 */
#include "base/local_time.h"

namespace quorvex {

bool LocalTime(std::time_t when, std::tm& out) { return ::localtime_r(&when, &out) != nullptr; }

}  // namespace quorvex
