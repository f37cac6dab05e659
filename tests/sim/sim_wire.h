// Talks to the simulated box at the HID call level, framing by hand so that
// these tests do not depend on the link layer they serve.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "link/clock.h"
#include "sim/sim_link_box.h"

namespace quorvex::sim::testing {

using Bytes = std::vector<std::uint8_t>;

struct ReadResult {
    HidStatus status = kHidSuccess;
    std::vector<Bytes> reports;  // whole reports, L bytes each
    Bytes data;                  // their data bytes, in order
};

class Wire {
public:
    explicit Wire(EscConfig esc = {}) : box(clock, esc) {}

    // Opens box index and checks that it is open.
    void Open(std::uint32_t index = 0) {
        box.Open(handle, index, kLinkVendorId, kLinkProductId, 512);
        ASSERT_TRUE(box.IsOpened(handle));
    }
    std::uint16_t L() { return box.GetOutputReportBufferLength(handle); }

    // Sends bytes as data reports of at most perReport data bytes each;
    // returns the first non-success status, else kHidSuccess.
    HidStatus Send(const Bytes& bytes, std::size_t perReport = 59) {
        for (std::size_t at = 0; at < bytes.size(); at += perReport) {
            const std::size_t n = std::min(perReport, bytes.size() - at);
            // A closed link says L = 0; the report still needs room for its bytes.
            Bytes report(std::max<std::size_t>(L(), n + 2), 0x00);
            report[0] = 0x02;
            report[1] = static_cast<std::uint8_t>(n);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n, report.begin() + 2);
            const HidStatus status = box.SetOutputReportInterrupt(handle, report.data(),
                                                                  static_cast<std::uint32_t>(report.size()));
            if (status != kHidSuccess) return status;
        }
        return kHidSuccess;
    }

    HidStatus Connect() {
        Bytes report(L(), 0x00);
        const Bytes connect{0xFD, 0x43, 0x4F, 0x4E, 0x4E};
        std::copy(connect.begin(), connect.end(), report.begin());
        return box.SetOutputReportControl(handle, report.data(), static_cast<std::uint32_t>(report.size()));
    }

    // One read asking for numReports reports.
    ReadResult Read(std::uint32_t numReports = 32) {
        ReadResult result;
        const std::uint32_t length = kSimReportLength > L() ? kSimReportLength : L();
        Bytes buffer(static_cast<std::size_t>(numReports) * length, 0xEE);
        std::uint32_t got = 0;
        result.status = box.GetInputReportInterrupt(handle, buffer.data(),
                                                    static_cast<std::uint32_t>(buffer.size()),
                                                    numReports, got);
        const std::uint32_t l = L();
        for (std::uint32_t at = 0; l > 0 && at + l <= got; at += l) {
            Bytes report(buffer.begin() + at, buffer.begin() + at + l);
            const std::size_t n = std::min<std::size_t>(report[1], l - 2u);
            result.data.insert(result.data.end(), report.begin() + 2,
                               report.begin() + 2 + static_cast<std::ptrdiff_t>(n));
            result.reports.push_back(std::move(report));
        }
        return result;
    }

    // Sends bytes and returns the data of the read that follows.
    Bytes Ask(const Bytes& bytes) {
        EXPECT_EQ(Send(bytes), kHidSuccess);
        return Read().data;
    }

    ManualClock clock;
    SimLinkBox box;
    HidHandle handle = 0;
};

}  // namespace quorvex::sim::testing
