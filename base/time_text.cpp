/*
 * Turns time_t values into text and stored UTC text back into local time. UTC is worked out with
 * chrono's calendar, without the platform's time zone; the local forms share one strftime helper,
 * which gives an empty string on failure.
 */
#include "base/time_text.h"

#include <chrono>
#include <cstdio>

#include "base/local_time.h"

namespace quorvex {
namespace {

std::string LocalText(std::time_t when, const char* format) {
    std::tm local{};
    char text[32] = "";
    // strftime returns 0 when the text does not fit, and the buffer's contents are then
    // unspecified, so it is not used.
    if (!LocalTime(when, local) || std::strftime(text, sizeof text, format, &local) == 0) return {};
    return text;
}

}  // namespace

std::string UtcText(std::time_t when) {
    using namespace std::chrono;
    const sys_seconds at{seconds{static_cast<long long>(when)}};
    // floor rounds towards the past, which keeps the clock part from going negative before 1970:
    // -1 gives 1969-12-31 and 23:59:59.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{at - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string UtcNowText() { return UtcText(std::time(nullptr)); }

std::string LocalTimeText(std::time_t when) { return LocalText(when, "%Y-%m-%d %H:%M:%S"); }

std::string LocalNowText() { return LocalTimeText(std::time(nullptr)); }

std::string LocalMinuteText(std::time_t when) { return LocalText(when, "%Y-%m-%d %H:%M"); }

std::string LocalTextOfUtc(const std::string& utc) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char z = 0;
    if (utc.size() != 20 ||
        std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 ||
        z != 'Z' || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60)
        return {};
    using namespace std::chrono;
    // A day past the month's end counts on into the next month.
    const sys_days day = sys_days{year{y} / month{static_cast<unsigned>(mo)} / 1} + days{d - 1};
    // 2023-02-30 is 1 February plus 29 days, so 2 March. Second 60, allowed for leap seconds,
    // likewise carries into the next minute.
    const sys_seconds at = day + hours{h} + minutes{mi} + seconds{s};
    return LocalTimeText(static_cast<std::time_t>(at.time_since_epoch().count()));
}

}  // namespace quorvex
