// Arrival and removal notices of HID devices, collected by the platform
// (a libudev monitor on hidraw, or the simulated link box) and handed to the
// session one at a time between other events, never from inside a call.
#pragma once

#include <string>
#include <vector>

namespace quorvex {

enum class DeviceEvent { Arrival, Removal };

struct DeviceNotice {
    DeviceEvent event;
    std::string path;  // device path of the arrived or removed HID device
};

class DeviceNotifier {
public:
    virtual ~DeviceNotifier() = default;
    // Starts watching; false when no watch could be set up (plugging is then not followed).
    virtual bool Register() = 0;
    // Stops watching; safe to call when not registered.
    virtual void Unregister() = 0;
    // Notices gathered since the last call, oldest first.
    virtual std::vector<DeviceNotice> TakeNotices() = 0;
    // A file descriptor that becomes readable when notices wait, or -1 when the
    // owner must poll TakeNotices on its own schedule.
    virtual int WaitHandle() const { return -1; }
};

}  // namespace quorvex
