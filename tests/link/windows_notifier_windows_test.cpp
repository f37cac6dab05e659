// The device notices' window under wine: registered for the HID class, it
// turns the WM_DEVICECHANGE messages sent to it into notices, handed over
// in order and once.  The system sends the same messages when a box comes
// or goes (a box is the kernel check's to plug).
#include <gtest/gtest.h>
#include <windows.h>
// dbt.h needs windows.h before it.
#include <dbt.h>

#include <cstring>
#include <string>
#include <vector>

#include "link/platform/windows_notifier.h"

namespace quorvex {
namespace {

HWND NoticeWindow() {
    return ::FindWindowExW(HWND_MESSAGE, nullptr, L"QuorvexDeviceNotices", nullptr);
}

// A DEV_BROADCAST_DEVICEINTERFACE_W record naming path, as the system sends it.
std::vector<std::uint8_t> InterfaceRecord(const std::wstring& path) {
    const std::size_t size =
        offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (path.size() + 1) * sizeof(wchar_t);
    std::vector<std::uint8_t> bytes(size, 0);
    auto* record = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
    record->dbcc_size = static_cast<DWORD>(size);
    record->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    std::memcpy(record->dbcc_name, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    return bytes;
}

void Send(HWND window, WPARAM event, std::vector<std::uint8_t>& record) {
    ::SendMessageW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(record.data()));
}

TEST(WindowsNotifier, MessagesToItsWindowBecomeNotices) {
    WindowsDeviceNotifier notifier;
    ASSERT_TRUE(notifier.Register());
    EXPECT_TRUE(notifier.Register());  // already registered: still true, no second window
    const HWND window = NoticeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(::FindWindowExW(HWND_MESSAGE, window, L"QuorvexDeviceNotices", nullptr), nullptr);

    const std::wstring box =
        L"\\\\?\\HID#VID_10C4&PID_8468#7&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    std::vector<std::uint8_t> record = InterfaceRecord(box);
    Send(window, DBT_DEVICEREMOVECOMPLETE, record);
    Send(window, DBT_DEVNODES_CHANGED, record);  // not a notice of an interface
    Send(window, DBT_DEVICEARRIVAL, record);

    const std::vector<DeviceNotice> notices = notifier.TakeNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].event, DeviceEvent::Removal);
    EXPECT_EQ(notices[1].event, DeviceEvent::Arrival);
    EXPECT_EQ(
        notices[1].path,
        "\\\\?\\HID#VID_10C4&PID_8468#7&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}");
    EXPECT_TRUE(notifier.TakeNotices().empty());  // handed over once
}

TEST(WindowsNotifier, UnregisteringTakesTheWindowAway) {
    WindowsDeviceNotifier notifier;
    ASSERT_TRUE(notifier.Register());
    ASSERT_NE(NoticeWindow(), nullptr);
    notifier.Unregister();
    EXPECT_EQ(NoticeWindow(), nullptr);
    EXPECT_TRUE(notifier.TakeNotices().empty());
    notifier.Unregister();             // twice is harmless
    EXPECT_TRUE(notifier.Register());  // and it can start again
    EXPECT_NE(NoticeWindow(), nullptr);
}

}  // namespace
}  // namespace quorvex
