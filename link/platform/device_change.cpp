#include "link/platform/device_change.h"

#include <string>

namespace quorvex {
namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16LE up to the first NUL or the end; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::uint8_t* p, std::size_t units) {
    std::string out;
    for (std::size_t i = 0; i < units; ++i) {
        std::uint32_t unit = p[2 * i] | p[2 * i + 1] << 8;
        if (unit == 0) break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const std::uint32_t low = p[2 * i + 2] | p[2 * i + 3] << 8;
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
        AppendUtf8(out, unit);
    }
    return out;
}

}  // namespace

std::optional<DeviceNotice> ParseDeviceChange(std::uint32_t event, const std::uint8_t* record) {
    if (event != kDeviceArrival && event != kDeviceRemoveComplete) return std::nullopt;
    if (record == nullptr) return std::nullopt;
    const std::uint32_t size = ReadU32(record);
    if (size < 12 || ReadU32(record + 4) != kDeviceTypeInterface) return std::nullopt;
    if (size <= kInterfaceRecordNameOffset || size > kMaxInterfaceRecordBytes) return std::nullopt;
    const std::size_t units = (size - kInterfaceRecordNameOffset) / 2;
    DeviceNotice notice{event == kDeviceArrival ? DeviceEvent::Arrival : DeviceEvent::Removal,
                        Utf8FromUtf16(record + kInterfaceRecordNameOffset, units)};
    if (notice.path.empty()) return std::nullopt;
    return notice;
}

}  // namespace quorvex
