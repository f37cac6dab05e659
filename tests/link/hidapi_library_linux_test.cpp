// The hidapi backend: what it answers without a device, and the round trip
// with a real link box when one is attached (skipped otherwise).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/clock.h"
#include "link/link.h"
#include "link/platform/hidapi_library.h"
#include "link/platform/udev_monitor.h"

namespace quorvex {
namespace {

constexpr std::uint8_t kLinkVersionReply = 0xD7;  // box -> host: first byte of its version reply

TEST(HidapiLibrary, UnknownHandlesAreRefused) {
    HidapiLibrary hid;
    const HidHandle bogus = 0x1234;
    std::uint8_t report[65] = {0x02, 0x01};
    // Starts at a value other than 0, so the check below proves that a refused read resets the
    // count.
    std::uint32_t bytes = 99;
    std::string path;
    EXPECT_FALSE(hid.IsOpened(bogus));
    EXPECT_FALSE(hid.IsOpened(0));
    EXPECT_EQ(hid.GetOutputReportBufferLength(bogus), 0);
    EXPECT_EQ(hid.GetMaxReportRequest(bogus), 0u);
    EXPECT_NE(hid.SetOutputReportInterrupt(bogus, report, sizeof report), kHidSuccess);
    EXPECT_NE(hid.SetOutputReportControl(bogus, report, sizeof report), kHidSuccess);
    EXPECT_NE(hid.GetInputReportInterrupt(bogus, report, sizeof report, 1, bytes), kHidSuccess);
    EXPECT_EQ(bytes, 0u);
    EXPECT_NE(hid.GetString(bogus, kHidPathString, path), kHidSuccess);
    EXPECT_NE(hid.Close(bogus), kHidSuccess);
}

TEST(HidapiLibrary, OpenBeyondTheListFailsWithAReason) {
    HidapiLibrary hid;
    HidHandle handle = 77;
    // Indexes start at 0, so the count itself is the first index past the end. This holds with no
    // box attached (0) as well as with several.
    const std::uint32_t past = hid.GetNumHidDevices(kLinkVendorId, kLinkProductId);
    hid.Open(handle, past, kLinkVendorId, kLinkProductId, kInputReportBuffers);
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(hid.LastOpenError().empty());
    std::string path;
    EXPECT_NE(hid.GetHidString(past, kLinkVendorId, kLinkProductId, kHidPathString, path), kHidSuccess);
}

TEST(HidapiLibrary, Version) {
    HidapiLibrary hid;
    std::uint8_t major = 0, minor = 0;
    bool release = false;
    ASSERT_EQ(hid.GetHidLibraryVersion(major, minor, release), kHidSuccess);
    EXPECT_TRUE(release);
    EXPECT_TRUE(major > 0 || minor >= 13) << "hidapi 0.13 or later";
}

TEST(UdevMonitor, RegistersOrSaysItCannot) {
    UdevMonitor monitor;
    EXPECT_EQ(monitor.WaitHandle(), -1);
    // A failed registration must leave no handle behind; the test is then skipped, since some
    // environments offer no netlink monitor.
    if (!monitor.Register()) {
        EXPECT_EQ(monitor.WaitHandle(), -1);
        GTEST_SKIP() << "no udev netlink monitor in this environment";
    }
    EXPECT_GE(monitor.WaitHandle(), 0);
    EXPECT_TRUE(monitor.Register()) << "registering twice keeps the monitor";
    monitor.TakeNotices();  // returns at once even when nothing waits
    monitor.Unregister();
    EXPECT_EQ(monitor.WaitHandle(), -1);
    // After unregistering, asking for notices is still allowed and gives an empty list.
    EXPECT_TRUE(monitor.TakeNotices().empty());
    monitor.Unregister();  // safe when not registered
}

// Needs a link box; CTest reports it as skipped on machines without one.
TEST(HidapiHardware, ConnectReportBringsTheLinkVersionReply) {
    HidapiLibrary hid;
    SteadyClock clock;
    Link link(hid);
    const std::string path = link.FindLinkPath();
    if (path.empty()) GTEST_SKIP() << "no link box attached";

    std::uint32_t index = 0;
    ASSERT_TRUE(link.FindLinkIndex(path, index));
    link.Open(index);
    ASSERT_TRUE(link.IsOpen()) << hid.LastOpenError()
                               << " (is udev/70-quorvex.rules installed?)";
    std::string openPath;
    ASSERT_TRUE(link.OpenDevicePath(openPath));
    EXPECT_TRUE(SamePath(openPath, path));
    EXPECT_GE(hid.GetOutputReportBufferLength(link.Handle()), kMinReportLength);

    ASSERT_TRUE(link.SendConnect());
    link.SetTimeouts();
    std::vector<std::uint8_t> reply;
    std::vector<std::uint8_t> chunk(kReportDataBytes * 4);
    for (int attempt = 0; attempt < 100 && reply.empty(); ++attempt) {  // bounded, not timed
        clock.SleepMs(20);
        std::uint32_t count = 0;
        if (link.Read(chunk.data(), static_cast<std::uint32_t>(chunk.size()), count)) {
            reply.insert(reply.end(), chunk.begin(), chunk.begin() + count);
        }
    }
    ASSERT_FALSE(reply.empty()) << "the box did not answer the connect report";
    EXPECT_EQ(reply[0], kLinkVersionReply);
    link.Close();
}

}  // namespace
}  // namespace quorvex
