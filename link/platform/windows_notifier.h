// Arrival and removal of HID interfaces on Windows: RegisterDeviceNotification
// for the HID class, delivered to a message-only window of our own.  The
// CLI pumps that window's messages in TakeNotices; in the Qt window the event
// loop dispatches them as well, and the window polls TakeNotices.
#pragma once

#include <vector>

#include "link/device_notifier.h"

namespace quorvex {

class WindowsDeviceNotifier final : public DeviceNotifier {
public:
    WindowsDeviceNotifier() = default;
    ~WindowsDeviceNotifier() override;
    WindowsDeviceNotifier(const WindowsDeviceNotifier&) = delete;
    WindowsDeviceNotifier& operator=(const WindowsDeviceNotifier&) = delete;

    // True when registered (also when it already was).
    bool Register() override;
    void Unregister() override;
    // Dispatches the window's waiting messages, then hands over the notices.
    std::vector<DeviceNotice> TakeNotices() override;

    // From the window procedure: one notice gathered.
    void Add(DeviceNotice notice) { notices_.push_back(std::move(notice)); }

private:
    void* window_ = nullptr;        // HWND
    void* registration_ = nullptr;  // HDEVNOTIFY
    std::vector<DeviceNotice> notices_;
};

}  // namespace quorvex
