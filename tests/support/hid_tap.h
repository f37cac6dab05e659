// A HidLibrary that passes every call through to another one (normally the
// simulated link box) and can slip extra bytes in front of the next read, as
// if they had been on their way for a while: a late answer of the ESC.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <vector>

#include "link/forwarding_hid_library.h"

namespace quorvex::test {

class HidTap final : public ForwardingHidLibrary {
public:
    explicit HidTap(HidLibrary& inner) : ForwardingHidLibrary(inner) {}

    // The next read delivers these bytes (at most 59) as one report before anything else.
    void InjectInput(std::vector<std::uint8_t> bytes) { injected_.push_back(std::move(bytes)); }
    // Injected reports no read has delivered yet.
    std::size_t PendingInjections() const { return injected_.size(); }

    HidStatus GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer, std::uint32_t bufferSize,
                                      std::uint32_t numReports, std::uint32_t& bytesReturned) override {
        const std::uint32_t length = inner_.GetOutputReportBufferLength(handle);
        if (injected_.empty() || numReports == 0 || length < 3 || bufferSize < length) {
            return inner_.GetInputReportInterrupt(handle, buffer, bufferSize, numReports, bytesReturned);
        }
        const std::vector<std::uint8_t> bytes = std::move(injected_.front());
        injected_.pop_front();
        std::fill(buffer, buffer + length, 0);
        const std::uint32_t n = std::min<std::uint32_t>({static_cast<std::uint32_t>(bytes.size()), 59u, length - 2});
        buffer[0] = 0x02;  // data report id
        buffer[1] = static_cast<std::uint8_t>(n);
        std::copy_n(bytes.begin(), n, buffer + 2);
        std::uint32_t more = 0;
        HidStatus status = kHidTimeout;
        if (numReports > 1) {
            status = inner_.GetInputReportInterrupt(handle, buffer + length, bufferSize - length,
                                                    numReports - 1, more);
        }
        bytesReturned = length + more;
        return status == kHidSuccess ? kHidSuccess : kHidTimeout;
    }

private:
    std::deque<std::vector<std::uint8_t>> injected_;
};

}  // namespace quorvex::test
