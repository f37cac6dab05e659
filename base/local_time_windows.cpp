/*
 * Breaks a time down with localtime_s, where 0 means success.
 */
#include "base/local_time.h"

namespace quorvex {

bool LocalTime(std::time_t when, std::tm& out) { return ::localtime_s(&out, &when) == 0; }

}  // namespace quorvex
