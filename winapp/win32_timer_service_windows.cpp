/*
 * Maps the session's timer ids to window timer events and back, and keeps a separate event for the
 * device notice pump. StartTimer and StopTimer record the state in running_, which OnTimerMessage
 * checks before passing a tick on, so the window procedure has to hand its WM_TIMER events here.
 */
#include "winapp/win32_timer_service_windows.h"

#include "link/device_notifier.h"

namespace quorvex::win {
namespace {

// Window timer events: the session's timer id plus this; the notice watch its own.
constexpr UINT_PTR kTimerBase = 0x5100;
constexpr UINT_PTR kNoticeWatch = 0x51FF;
constexpr UINT kNoticeWatchMs = 100;

}  // namespace

Win32TimerService::Win32TimerService(HWND window, bool manual) : window_(window), manual_(manual) {}

Win32TimerService::~Win32TimerService() { StopAll(); }

void Win32TimerService::WatchDeviceNotices(DeviceNotifier* notifier, std::function<void()> pump) {
    // The notifier is only tested for null, not kept; pump does the work on each fire.
    if (manual_ || notifier == nullptr) return;
    pump_ = std::move(pump);
    watching_ = SetTimer(window_, kNoticeWatch, kNoticeWatchMs, nullptr) != 0;
}

void Win32TimerService::StopAll() {
    StopTimer(TIMER_EXCHANGE);
    StopTimer(TIMER_LINK);
    if (watching_) KillTimer(window_, kNoticeWatch);
    watching_ = false;
}

// Event 0x5101 gives id 1. The message counts as handled even if that timer has stopped; false
// leaves other events to the caller.
bool Win32TimerService::OnTimerMessage(UINT_PTR event) {
    if (event == kNoticeWatch) {
        if (pump_) pump_();
        return true;
    }
    if (event < kTimerBase || event > kTimerBase + 1) return false;
    const int id = int(event - kTimerBase);
    // A WM_TIMER already queued when its timer stopped is no fire.
    if (running_[std::size_t(id)] && tick_) tick_(id);
    return true;
}

void Win32TimerService::StartTimer(int id, std::uint32_t periodMs) {
    if (!Valid(id)) return;
    running_[std::size_t(id)] = true;
    periods_[std::size_t(id)] = periodMs;
    // SetTimer with an id that runs takes the new period.
    if (!manual_) SetTimer(window_, kTimerBase + UINT_PTR(id), periodMs, nullptr);
}

void Win32TimerService::StopTimer(int id) {
    if (!Valid(id)) return;
    if (running_[std::size_t(id)] && !manual_) KillTimer(window_, kTimerBase + UINT_PTR(id));
    running_[std::size_t(id)] = false;
}

UINT_PTR Win32TimerService::EventOf(int id) { return kTimerBase + UINT_PTR(id); }

bool Win32TimerService::IsRunning(int id) const { return Valid(id) && running_[std::size_t(id)]; }

// The last period stays readable after StopTimer; a timer never started gives 0, as does an
// invalid id.
std::uint32_t Win32TimerService::Period(int id) const { return Valid(id) ? periods_[std::size_t(id)] : 0; }

}  // namespace quorvex::win
