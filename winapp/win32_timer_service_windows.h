// The session's two timers as window timers (SetTimer, WM_TIMER), and the
// watch on the device notices.  With manual timers (the tests on a manual
// clock) nothing is set: the timers are only recorded, and the tests tick.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>

#include "protocol/timers.h"

namespace quorvex {
class DeviceNotifier;
}

namespace quorvex::win {

class Win32TimerService final : public TimerService {
public:
    Win32TimerService(HWND window, bool manual);
    ~Win32TimerService() override;
    Win32TimerService(const Win32TimerService&) = delete;
    Win32TimerService& operator=(const Win32TimerService&) = delete;

    void SetTickHandler(std::function<void(int id)> tick) { tick_ = std::move(tick); }
    // The system's notices reach a window of the notifier's own, dispatched
    // by this thread's message loop; they are handed on every 100 ms.
    void WatchDeviceNotices(DeviceNotifier* notifier, std::function<void()> pump);
    void StopAll();
    // From the window procedure: true when the WM_TIMER was one of these.
    bool OnTimerMessage(UINT_PTR event);

    void StartTimer(int id, std::uint32_t periodMs) override;
    void StopTimer(int id) override;
    bool IsRunning(int id) const override;
    std::uint32_t Period(int id) const;
    // The WM_TIMER event of the session's timer id.
    static UINT_PTR EventOf(int id);

private:
    static bool Valid(int id) { return id == TIMER_EXCHANGE || id == TIMER_LINK; }

    HWND window_;
    bool manual_;
    std::array<bool, 2> running_{};
    std::array<std::uint32_t, 2> periods_{};
    std::function<void(int)> tick_;
    std::function<void()> pump_;
    bool watching_ = false;
};

}  // namespace quorvex::win
