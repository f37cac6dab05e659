// The time stamps the files carry and the lists show: UTC for what is
// stored ("YYYY-MM-DDTHH:MM:SSZ"), local time for what the user reads
// ("YYYY-MM-DD HH:MM:SS", or to the minute).
#pragma once

#include <ctime>
#include <string>

namespace quorvex {

// when in UTC, "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcText(std::time_t when);
std::string UtcNowText();
// when in local time, "YYYY-MM-DD HH:MM:SS"; "" when the platform cannot
// break it down.
std::string LocalTimeText(std::time_t when);
std::string LocalNowText();
// The same to the minute, "YYYY-MM-DD HH:MM".
std::string LocalMinuteText(std::time_t when);
// A UtcText in local time; "" when utc is not one.
std::string LocalTextOfUtc(const std::string& utc);

}  // namespace quorvex
