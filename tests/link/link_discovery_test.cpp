// Finding the link box by path, opening it and the connect report.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/link.h"
#include "tests/link/fake_hid_library.h"

namespace quorvex {
namespace {

using test::FakeHidLibrary;
using Boxes = std::vector<std::optional<std::string>>;

TEST(FindLinkPath, LastReadableBoxWins) {
    struct Case {
        const char* name;
        Boxes boxes;
        std::string expected;
    } cases[] = {
        {"none", {}, ""},
        {"one", {"/dev/hidraw3"}, "/dev/hidraw3"},
        {"two: the last listed", {"/dev/hidraw3", "/dev/hidraw7"}, "/dev/hidraw7"},
        {"last unreadable", {"/dev/hidraw3", std::nullopt}, "/dev/hidraw3"},
        {"none readable", {std::nullopt}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHidLibrary hid;
        Link link(hid);
        hid.boxes = c.boxes;
        EXPECT_EQ(link.FindLinkPath(), c.expected);
    }
}

TEST(FindLinkIndex, MatchesIgnoringLetterCase) {
    struct Case {
        const char* name;
        std::string path;
        bool found;
        std::uint32_t index;
    } cases[] = {
        {"exact", "/dev/hidraw7", true, 1},
        {"other case", "/DEV/HIDRAW7", true, 1},
        {"first", "/dev/hidraw3", true, 0},
        {"absent", "/dev/hidraw9", false, 99},
        {"prefix only", "/dev/hidraw", false, 99},
        {"empty", "", false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHidLibrary hid;
        Link link(hid);
        hid.boxes = {"/dev/hidraw3", "/dev/hidraw7", std::nullopt};
        std::uint32_t index = 99;
        EXPECT_EQ(link.FindLinkIndex(c.path, index), c.found);
        EXPECT_EQ(index, c.index);
    }
}

// Both strings must end together: "/dev/hidraw1" is a prefix of "/dev/hidraw10", and taking them
// as equal would open the wrong device.
TEST(SamePath, ComparesWholePathsIgnoringCase) {
    EXPECT_TRUE(SamePath("/dev/HidRaw1", "/dev/hidraw1"));
    EXPECT_FALSE(SamePath("/dev/hidraw1", "/dev/hidraw10"));
    EXPECT_FALSE(SamePath("/dev/hidraw1", "/dev/hidraw2"));
    EXPECT_TRUE(SamePath("", ""));
}

TEST(LinkOpen, AsksFor512BuffersAndClosesAHeldHandleFirst) {
    FakeHidLibrary hid;
    Link link(hid);
    hid.boxes = {"/dev/hidraw3", "/dev/hidraw7"};
    link.Open(1);
    ASSERT_TRUE(link.IsOpen());
    EXPECT_EQ(hid.openBuffersAsked, 512u);
    EXPECT_EQ(hid.openIndex, 1u);

    link.Open(1);  // reopening never leaks the earlier handle
    EXPECT_EQ(hid.closes, 1);
    EXPECT_TRUE(link.IsOpen());

    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.Handle(), 0u);
    link.Close();  // nothing held: no library call
    EXPECT_EQ(hid.closes, 2);
}

TEST(LinkOpen, FailedOpenLeavesNoHandle) {
    FakeHidLibrary hid;
    Link link(hid);
    hid.boxes = {"/dev/hidraw3"};
    hid.openSucceeds = false;
    link.Open(0);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.Handle(), 0u);
    std::string path;
    EXPECT_FALSE(link.OpenDevicePath(path));
}

TEST(SendConnect, ConnectReportBytesAndFillerToL) {
    struct Case {
        std::uint16_t reportLength;
        bool sent;
    } cases[] = {{65, true}, {61, true}, {5, true}, {4, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("L = " + std::to_string(c.reportLength));
        FakeHidLibrary hid;
        Link link(hid);
        hid.boxes = {"/dev/hidraw3"};
        hid.reportLength = c.reportLength;
        link.Open(0);
        EXPECT_EQ(link.SendConnect(), c.sent);
        if (!c.sent) {
            EXPECT_TRUE(hid.controlReports.empty());
            continue;
        }
        ASSERT_EQ(hid.controlReports.size(), 1u);
        std::vector<std::uint8_t> expected(c.reportLength, 0);
        const std::uint8_t head[] = {0xFD, 0x43, 0x4F, 0x4E, 0x4E};
        std::copy(std::begin(head), std::end(head), expected.begin());
        EXPECT_EQ(hid.controlReports[0], expected);
        EXPECT_TRUE(hid.interruptReports.empty()) << "the connect report goes as a control report";
    }
}

TEST(SendConnect, RefusedReportIsFalse) {
    FakeHidLibrary hid;
    Link link(hid);
    hid.boxes = {"/dev/hidraw3"};
    hid.controlStatus = kHidTransferFailed;
    link.Open(0);
    EXPECT_FALSE(link.SendConnect());
}

TEST(LinkTimeouts, ReadsReturnAtOnceWritesWaitASecond) {
    FakeHidLibrary hid;
    Link link(hid);
    hid.boxes = {"/dev/hidraw3"};
    link.Open(0);
    link.SetTimeouts();
    ASSERT_TRUE(hid.timeouts.has_value());
    EXPECT_EQ(hid.timeouts->first, 0u);
    EXPECT_EQ(hid.timeouts->second, 1000u);
}

}  // namespace
}  // namespace quorvex
