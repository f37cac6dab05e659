// The stamps the files carry: UTC of known instants, and local texts that
// stand for the same instant in every form.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "base/time_text.h"

namespace quorvex {
namespace {

struct UtcCase {
    long long when;
    const char* text;
};

// Holds no state of its own; it exists so that each instant below runs and fails as a separate
// test.
class UtcStamp : public ::testing::TestWithParam<UtcCase> {};

TEST_P(UtcStamp, IsTheCalendarDateAndTime) {
    EXPECT_EQ(UtcText(static_cast<std::time_t>(GetParam().when)), GetParam().text);
}

// 86399 is the last second of the first day, so one more would change the date. 951782400 is the
// leap day of a century year divisible by 400. 4102444800 is above 2147483647, so a signed 32-bit
// time would not hold it.
INSTANTIATE_TEST_SUITE_P(
    Instants, UtcStamp,
    ::testing::Values(UtcCase{0, "1970-01-01T00:00:00Z"}, UtcCase{86399, "1970-01-01T23:59:59Z"},
                      UtcCase{951782400, "2000-02-29T00:00:00Z"},
                      UtcCase{1000000000, "2001-09-09T01:46:40Z"},
                      UtcCase{1709208000, "2024-02-29T12:00:00Z"},
                      UtcCase{1798761599, "2026-12-31T23:59:59Z"},
                      UtcCase{4102444800, "2100-01-01T00:00:00Z"}));

// The expected text comes from LocalTimeText itself, not from a literal, so the test holds in
// whatever time zone the machine uses.
TEST(LocalStamp, OfAUtcStampIsTheLocalTextOfItsInstant) {
    for (const std::time_t when : {std::time_t{0}, std::time_t{951782400}, std::time_t{1709208000},
                                   std::time_t{1798761599}}) {
        SCOPED_TRACE(static_cast<long long>(when));
        const std::string local = LocalTimeText(when);
        ASSERT_EQ(local.size(), 19u) << local;
        EXPECT_EQ(LocalTextOfUtc(UtcText(when)), local);
        // Ten characters of date, a separator and five of hour and minute make 16; the cut drops
        // only the seconds.
        EXPECT_EQ(LocalMinuteText(when), local.substr(0, 16));
    }
}

// Day 29 lies within 1 to 31, so it is accepted although February 2025 has 28 days, and it becomes
// March 1. Day 32, in the test below, is refused.
TEST(LocalStamp, ADayPastTheMonthsEndCountsOn) {
    EXPECT_EQ(LocalTextOfUtc("2025-02-29T10:00:00Z"), LocalTextOfUtc("2025-03-01T10:00:00Z"));
}

TEST(LocalStamp, OfTextThatIsNoUtcStampIsEmpty) {
    for (const char* text : {"", "yesterday", "2026-13-01T00:00:00Z", "2026-00-01T00:00:00Z",
                             "2026-01-32T00:00:00Z", "2026-01-01T24:00:00Z", "2026-01-01T00:60:00Z",
                             "2026-01-01 00:00:00Z", "2026-01-01T00:00:00", "2026-01-01T00:00:00ZZ"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LocalTextOfUtc(text), "");
    }
}

}  // namespace
}  // namespace quorvex
