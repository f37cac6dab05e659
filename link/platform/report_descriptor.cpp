#include "link/platform/report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace quorvex {

namespace {

// Short item prefix: bits 0-1 data size (3 means 4 bytes), 2-3 type, 4-7 tag.
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::uint8_t kTypeMain = 0;
constexpr std::uint8_t kTypeGlobal = 1;
constexpr std::uint8_t kMainOutput = 0x9;
constexpr std::uint8_t kGlobalReportSize = 0x7;   // bits per field
constexpr std::uint8_t kGlobalReportId = 0x8;
constexpr std::uint8_t kGlobalReportCount = 0x9;  // fields per item
constexpr std::uint8_t kGlobalPush = 0xA;
constexpr std::uint8_t kGlobalPop = 0xB;
constexpr std::size_t kMaxPushDepth = 32;  // far beyond any real device; bounds bad input
// Bits of one report beyond which it is too long anyway; summing stops here so
// that absurd sizes and counts cannot wrap around to a plausible length.
constexpr std::uint64_t kBitsCeiling = std::uint64_t{1} << 40;

struct Globals {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

}  // namespace

std::optional<std::uint16_t> LargestOutputReportLength(const std::uint8_t* descriptor,
                                                       std::size_t size) {
    if (descriptor == nullptr) return std::nullopt;
    Globals globals;
    std::vector<Globals> stack;
    std::map<std::uint8_t, std::uint64_t> outputBits;  // by report id

    std::size_t pos = 0;
    while (pos < size) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            // Long items carry nothing we need, but must end inside the descriptor.
            if (pos + 2 >= size || pos + 3 + descriptor[pos + 1] > size) return std::nullopt;
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        const std::size_t dataSize = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        if (pos + 1 + dataSize > size) return std::nullopt;  // item cut short
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < dataSize; ++i) {
            value |= static_cast<std::uint32_t>(descriptor[pos + 1 + i]) << (8 * i);
        }
        const std::uint8_t type = (prefix >> 2) & 0x3;
        const std::uint8_t tag = prefix >> 4;
        pos += 1 + dataSize;

        if (type == kTypeMain && tag == kMainOutput) {
            std::uint64_t& bits = outputBits[globals.reportId];
            bits = std::min(kBitsCeiling,
                            bits + std::min(kBitsCeiling, static_cast<std::uint64_t>(globals.reportSize) *
                                                              globals.reportCount));
        } else if (type == kTypeGlobal) {
            switch (tag) {
            case kGlobalReportSize: globals.reportSize = value; break;
            case kGlobalReportCount: globals.reportCount = value; break;
            case kGlobalReportId: globals.reportId = static_cast<std::uint8_t>(value); break;
            case kGlobalPush:
                if (stack.size() >= kMaxPushDepth) return std::nullopt;
                stack.push_back(globals);
                break;
            case kGlobalPop:
                if (stack.empty()) return std::nullopt;
                globals = stack.back();
                stack.pop_back();
                break;
            default: break;
            }
        }
    }

    std::uint64_t largest = 0;
    for (const auto& [id, bits] : outputBits) {
        const std::uint64_t bytes = (bits + 7) / 8 + 1;  // + the report id byte
        if (bits > 0 && bytes > largest) largest = bytes;
    }
    if (largest == 0 || largest > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(largest);
}

}  // namespace quorvex
