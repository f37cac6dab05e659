// LocalTime breaks a time down as the local calendar: mktime turns the
// parts back into the same instant.
#include <gtest/gtest.h>

#include <ctime>

#include "base/local_time.h"

namespace quorvex {
namespace {

TEST(LocalTime, PartsGiveBackTheSameInstant) {
    // 2001-09-09 01:46:40 UTC, 2026-12-16 noon UTC, and leap day 2024.
    for (const std::time_t when : {std::time_t{1000000000}, std::time_t{1797422400},
                                   std::time_t{1709208000}}) {
        SCOPED_TRACE(static_cast<long long>(when));
        std::tm parts{};
        ASSERT_TRUE(LocalTime(when, parts));
        EXPECT_GE(parts.tm_year, 100);
        EXPECT_GE(parts.tm_mon, 0);
        EXPECT_LE(parts.tm_mon, 11);
        EXPECT_GE(parts.tm_mday, 1);
        EXPECT_LE(parts.tm_mday, 31);
        std::tm copy = parts;
        EXPECT_EQ(std::mktime(&copy), when);
    }
}

}  // namespace
}  // namespace quorvex
