// The hidapi backend's read loop over a scripted per-report read: slots,
// padding, and what ends a read.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <vector>

#include "link/platform/report_slots.h"

namespace quorvex {
namespace {

constexpr std::uint32_t kLength = 65;

// Hands out scripted results in order: a count > 0 writes that many bytes
// (never more than the slot) of 0x11, 0x22, ... per report; 0 or less is returned as is.
struct ScriptedReads {
    explicit ScriptedReads(std::initializer_list<int> script) : results(script) {}

    std::deque<int> results;
    std::vector<std::uint32_t> lengthsAsked;
    std::uint8_t next = 0x11;

    ReadOneReport Reader() {
        return [this](std::uint8_t* slot, std::uint32_t length, int) {
            lengthsAsked.push_back(length);
            const int n = results.empty() ? 0 : results.front();
            if (!results.empty()) results.pop_front();
            if (n > 0) std::fill_n(slot, std::min<std::uint32_t>(static_cast<std::uint32_t>(n), length), next);
            next = static_cast<std::uint8_t>(next + 0x11);
            return n;
        };
    }
};

TEST(ReportSlots, ShortReportsArePaddedToTheirSlot) {
    ScriptedReads reads{{3, static_cast<int>(kLength)}};
    std::vector<std::uint8_t> buffer(2 * kLength, 0xEE);
    std::uint32_t bytes = 0;
    EXPECT_EQ(ReadReportSlots(reads.Reader(), buffer.data(), kLength, 2, 0, bytes), kHidSuccess);
    EXPECT_EQ(bytes, 2 * kLength);
    EXPECT_EQ(buffer[2], 0x11);
    EXPECT_EQ(buffer[3], 0x00);
    EXPECT_EQ(buffer[kLength - 1], 0x00);
    EXPECT_EQ(buffer[kLength], 0x22);
    EXPECT_EQ(buffer[2 * kLength - 1], 0x22);
    EXPECT_EQ(reads.lengthsAsked, (std::vector<std::uint32_t>{kLength, kLength}));
}

TEST(ReportSlots, FewerReportsThanAskedIsATimeout) {
    ScriptedReads reads{{5, 0}};
    std::vector<std::uint8_t> buffer(3 * kLength);
    std::uint32_t bytes = 0;
    EXPECT_EQ(ReadReportSlots(reads.Reader(), buffer.data(), kLength, 3, 0, bytes), kHidTimeout);
    EXPECT_EQ(bytes, kLength);
}

TEST(ReportSlots, AReadErrorFailsTheTransfer) {
    ScriptedReads reads{{kLength, -1}};
    std::vector<std::uint8_t> buffer(2 * kLength);
    std::uint32_t bytes = 0;
    EXPECT_EQ(ReadReportSlots(reads.Reader(), buffer.data(), kLength, 2, 0, bytes), kHidTransferFailed);
    EXPECT_EQ(bytes, kLength);
}

// A backend that reports more bytes than the slot it was given (hid_read_timeout
// never should) must not make the loop pad past the slot, into the next one
// or past the buffer.
TEST(ReportSlots, ACountBeyondTheSlotFillsOnlyTheSlot) {
    ScriptedReads reads{{static_cast<int>(kLength) + 100, 3}};
    std::vector<std::uint8_t> buffer(2 * kLength, 0xEE);
    std::uint32_t bytes = 0;
    EXPECT_EQ(ReadReportSlots(reads.Reader(), buffer.data(), kLength, 2, 0, bytes), kHidSuccess);
    EXPECT_EQ(bytes, 2 * kLength);
    EXPECT_EQ(buffer[kLength - 1], 0x11);
    EXPECT_EQ(buffer[kLength], 0x22);
    EXPECT_EQ(buffer[kLength + 3], 0x00);
}

TEST(ReportSlots, NoReportsAskedReadsNothing) {
    ScriptedReads reads{{5}};
    std::uint32_t bytes = 7;
    EXPECT_EQ(ReadReportSlots(reads.Reader(), nullptr, kLength, 0, 0, bytes), kHidSuccess);
    EXPECT_EQ(bytes, 0u);
    EXPECT_TRUE(reads.lengthsAsked.empty());
}

}  // namespace
}  // namespace quorvex
