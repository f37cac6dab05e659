// Report lengths the real backends share, and how a Windows HID interface's
// capabilities give them.
#pragma once

#include <cstdint>

namespace quorvex {

constexpr std::uint16_t kFallbackReportLength = 65;  // report id + 64 bytes, the box's usual size
constexpr std::uint32_t kMaxReportBytes = 4096;      // the largest report either system carries

struct InterfaceLengths {
    std::uint16_t report = kFallbackReportLength;  // L: every slot and every output report
    std::uint32_t read = kFallbackReportLength;    // what each ReadFile asks for
};

// From HIDP_CAPS' OutputReportByteLength and InputReportByteLength (both
// with the report id byte).  L is the output length; an interface without
// output reports, or with one beyond kMaxReportBytes, gets the fallback.
// A read asks for the larger of the input length and L: Windows (and wine)
// refuse a read buffer shorter than the input reports, and the bytes past L are
// dropped when the report goes into its slot.
InterfaceLengths LengthsFromCaps(std::uint16_t outputReportBytes, std::uint16_t inputReportBytes);

}  // namespace quorvex
