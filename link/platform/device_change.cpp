/*
 * Decodes a raw device-change record into a DeviceNotice, checking event, pointer, size and type
 * before the name is touched, since the size field is the only bound on that read.
 */
#include "link/platform/device_change.h"

#include <string>
#include <string_view>

#include "i18n/text_encoding.h"

namespace quorvex {
namespace {

// Little-endian, byte by byte, so record needs no alignment and the host's byte order does not
// matter.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// UTF-16LE up to the first NUL or the end; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::uint8_t* p, std::size_t units) {
    std::size_t length = 0;
    while (length < units && (p[2 * length] | p[2 * length + 1]) != 0) ++length;
    return text::Utf16LeToUtf8(std::string_view(reinterpret_cast<const char*>(p), 2 * length));
}

}  // namespace

std::optional<DeviceNotice> ParseDeviceChange(std::uint32_t event, const std::uint8_t* record) {
    if (event != kDeviceArrival && event != kDeviceRemoveComplete) return std::nullopt;
    if (record == nullptr) return std::nullopt;
    const std::uint32_t size = ReadU32(record);
    if (size < 12 || ReadU32(record + 4) != kDeviceTypeInterface) return std::nullopt;
    if (size <= kInterfaceRecordNameOffset || size > kMaxInterfaceRecordBytes) return std::nullopt;
    // Size 34 gives (34 - 28) / 2 = 3 units; an odd last byte is dropped.
    const std::size_t units = (size - kInterfaceRecordNameOffset) / 2;
    DeviceNotice notice{event == kDeviceArrival ? DeviceEvent::Arrival : DeviceEvent::Removal,
                        Utf8FromUtf16(record + kInterfaceRecordNameOffset, units)};
    // Size 29 passes the checks above but yields 0 units, as empty as a leading NUL.
    if (notice.path.empty()) return std::nullopt;
    return notice;
}

}  // namespace quorvex
