#include "link/platform/report_slots.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>

namespace quorvex {

HidStatus ReadReportSlots(const ReadOneReport& readOne, std::uint8_t* buffer, std::uint32_t length,
                          std::uint32_t numReports, std::uint32_t getReportMs,
                          std::uint32_t& bytesReturned) {
    bytesReturned = 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(getReportMs);
    for (std::uint32_t got = 0; got < numReports; ++got) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        std::uint8_t* slot = buffer + static_cast<std::size_t>(got) * length;
        // hidapi waits for ever on a negative time-out: keep it within 0..INT_MAX.
        const int waitMs = static_cast<int>(
            std::clamp<std::int64_t>(left.count(), 0, std::numeric_limits<int>::max()));
        const int n = readOne(slot, length, waitMs);
        if (n < 0) return kHidTransferFailed;  // device gone or read error
        if (n == 0) return kHidTimeout;        // fewer than asked were waiting
        // A count beyond the slot (a backend that miscounts) means a full slot:
        // padding from there would run on past it.
        const std::uint32_t filled = std::min(static_cast<std::uint32_t>(n), length);
        std::fill(slot + filled, slot + length, 0);  // a short report still fills its whole slot
        bytesReturned += length;
    }
    return kHidSuccess;
}

}  // namespace quorvex
