// Arrival and removal of hidraw nodes, from a libudev monitor.  The owner
// waits on WaitHandle() (the Qt window with a socket notifier) and then
// hands TakeNotices() to the session.
#pragma once

#include <string>
#include <vector>

#include "link/device_notifier.h"

struct udev;
struct udev_monitor;

namespace quorvex {

class UdevMonitor final : public DeviceNotifier {
public:
    UdevMonitor() = default;
    ~UdevMonitor() override;
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    // True when the monitor listens (also when it already did); false when
    // udev or its netlink socket is not available.
    bool Register() override;
    void Unregister() override;
    // Every notice waiting now (never blocks): "add" is an arrival, "remove"
    // a removal, the path the node (/dev/hidrawN); other actions are skipped.
    std::vector<DeviceNotice> TakeNotices() override;
    // The monitor's socket while registered, else -1.
    int WaitHandle() const override;

private:
    ::udev* udev_ = nullptr;
    ::udev_monitor* monitor_ = nullptr;
};

}  // namespace quorvex
