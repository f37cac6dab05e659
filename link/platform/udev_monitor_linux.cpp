/*
 * Turns udev's hidraw events into arrival and removal notices. Register sets up the context and a
 * non-blocking monitor socket, WaitHandle lends that socket out for waiting, and TakeNotices
 * drains it. A non-null monitor_ is what counts as registered, and Unregister resets it so that
 * Register can start afresh.
 */
#include "link/platform/udev_monitor.h"

#include <fcntl.h>
#include <libudev.h>

#include <cstring>

namespace quorvex {

namespace {

constexpr const char* kSubsystem = "hidraw";  // one node per HID interface

}  // namespace

UdevMonitor::~UdevMonitor() { Unregister(); }

bool UdevMonitor::Register() {
    if (monitor_ != nullptr) return true;
    udev_ = udev_new();
    if (udev_ == nullptr) return false;
    // "udev" delivers events after udev's rules have run, so an added node already has its final
    // permissions.
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    // The filter is set before receiving starts, so other subsystems' events are not queued.
    if (monitor_ == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(monitor_, kSubsystem, nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        Unregister();
        return false;
    }
    // TakeNotices must never block the user-interface thread.
    const int fd = udev_monitor_get_fd(monitor_);
    // F_SETFL replaces the status flags, so the present ones are read and kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        Unregister();
        return false;
    }
    return true;
}

// Copes with a half-finished Register and with repeated calls, as each pointer is checked and then
// cleared.
void UdevMonitor::Unregister() {
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (udev_ != nullptr) udev_unref(udev_);
    monitor_ = nullptr;
    udev_ = nullptr;
}

std::vector<DeviceNotice> UdevMonitor::TakeNotices() {
    std::vector<DeviceNotice> notices;
    if (monitor_ == nullptr) return notices;
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        if (action != nullptr && node != nullptr) {
            if (std::strcmp(action, "add") == 0) {
                notices.push_back({DeviceEvent::Arrival, node});
            } else if (std::strcmp(action, "remove") == 0) {
                notices.push_back({DeviceEvent::Removal, node});
            }
        }
        // Each received device is a reference of ours to drop, for skipped actions too.
        udev_device_unref(device);
    }
    return notices;
}

int UdevMonitor::WaitHandle() const {
    return monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1;
}

}  // namespace quorvex
