// Windows' device-change records, built byte by byte as the system hands
// them over, read into notices; and the paths they carry matched against
// the paths the library lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/link.h"
#include "link/platform/device_change.h"

namespace quorvex {
namespace {

constexpr char kListedPath[] =
    "\\\\?\\hid#vid_10c4&pid_8468#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr char16_t kNoticePath[] =
    u"\\\\?\\HID#VID_10C4&PID_8468#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr char kNoticePathUtf8[] =
    "\\\\?\\HID#VID_10C4&PID_8468#7&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A DEV_BROADCAST_DEVICEINTERFACE_W record: size, type, reserved, class id,
// then the name in UTF-16LE with its NUL (left off when terminate is false).
std::vector<std::uint8_t> Record(std::uint32_t type, const std::u16string& name, bool terminate = true) {
    std::vector<std::uint8_t> bytes(kInterfaceRecordNameOffset, 0);
    for (char16_t unit : name) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminate) bytes.insert(bytes.end(), {0, 0});
    PutU32(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    PutU32(bytes, 4, type);
    bytes[12] = 0xB2;  // the HID class identifier's first byte; not looked at
    return bytes;
}

TEST(DeviceChange, ArrivalAndRemovalOfAnInterfaceGiveNotices) {
    const std::vector<std::uint8_t> record = Record(kDeviceTypeInterface, kNoticePath);
    struct Case {
        std::uint32_t event;
        DeviceEvent expected;
    };
    for (const Case& c : {Case{kDeviceArrival, DeviceEvent::Arrival},
                          Case{kDeviceRemoveComplete, DeviceEvent::Removal}}) {
        const std::optional<DeviceNotice> notice = ParseDeviceChange(c.event, record.data());
        ASSERT_TRUE(notice.has_value()) << c.event;
        EXPECT_EQ(notice->event, c.expected);
        EXPECT_EQ(notice->path, kNoticePathUtf8);
    }
}

TEST(DeviceChange, OtherEventsTypesAndDamagedRecordsAreSkipped) {
    const std::vector<std::uint8_t> good = Record(kDeviceTypeInterface, kNoticePath);
    std::vector<std::uint8_t> tooShort = good;
    PutU32(tooShort, 0, kInterfaceRecordNameOffset);  // no room for a name
    std::vector<std::uint8_t> tooLong = good;
    PutU32(tooLong, 0, kMaxInterfaceRecordBytes + 1);
    std::vector<std::uint8_t> headerOnly = good;
    PutU32(headerOnly, 0, 8);  // shorter than the common header
    const std::vector<std::uint8_t> volume = Record(2, kNoticePath);  // DBT_DEVTYP_VOLUME
    const std::vector<std::uint8_t> emptyName = Record(kDeviceTypeInterface, u"");
    struct Case {
        const char* what;
        std::uint32_t event;
        const std::uint8_t* record;
    };
    for (const Case& c : {Case{"query remove", 0x8001, good.data()},
                          Case{"nodes changed", 0x0007, good.data()},
                          Case{"no record", kDeviceArrival, nullptr},
                          Case{"another device type", kDeviceArrival, volume.data()},
                          Case{"no name", kDeviceArrival, emptyName.data()},
                          Case{"size without a name", kDeviceArrival, tooShort.data()},
                          Case{"size beyond any record", kDeviceArrival, tooLong.data()},
                          Case{"size below the header", kDeviceArrival, headerOnly.data()}}) {
        EXPECT_FALSE(ParseDeviceChange(c.event, c.record).has_value()) << c.what;
    }
}

TEST(DeviceChange, NamesAreReadAsUtf16WithinTheRecord) {
    struct Case {
        std::u16string name;
        bool terminate;
        std::string expected;
    };
    const Case cases[] = {
        {u"\\\\?\\hid#a", true, "\\\\?\\hid#a"},
        {u"ab\0cd", true, "ab"},                           // ends at the first NUL
        {u"abc", false, "abc"},                            // or at the record's end
        {u"\u00e9\u4e2d", true, "\xc3\xa9\xe4\xb8\xad"},   // two- and three-byte UTF-8
        {u"\U0001F600", true, "\xf0\x9f\x98\x80"},         // a surrogate pair
        {u"a\xd800" u"b", true, "a\xef\xbf\xbd" "b"},       // a lone surrogate: U+FFFD
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> record = Record(kDeviceTypeInterface, c.name, c.terminate);
        const std::optional<DeviceNotice> notice = ParseDeviceChange(kDeviceArrival, record.data());
        ASSERT_TRUE(notice.has_value()) << c.expected;
        EXPECT_EQ(notice->path, c.expected);
    }
}

TEST(DeviceChange, NoticePathsMatchListedPathsIgnoringCaseOnly) {
    const std::vector<std::uint8_t> record = Record(kDeviceTypeInterface, kNoticePath);
    const std::optional<DeviceNotice> notice = ParseDeviceChange(kDeviceRemoveComplete, record.data());
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(SamePath(notice->path, kListedPath));
    std::string otherBox = kListedPath;
    otherBox[otherBox.find("0000#")] = '1';  // another instance of the same box
    EXPECT_FALSE(SamePath(notice->path, otherBox));
    EXPECT_FALSE(SamePath(notice->path, std::string(kListedPath) + "x"));
}

}  // namespace
}  // namespace quorvex
