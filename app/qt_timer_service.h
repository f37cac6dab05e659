// The dialog's two window timers over QTimer, and the wake-up for device
// notices.  In manual mode (tests) nothing fires: the test ticks the session.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "protocol/timers.h"

class QSocketNotifier;

namespace quorvex {
class DeviceNotifier;
}

namespace quorvex::app {

class QtTimerService final : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimerService(bool manual, QObject* parent = nullptr);

    void SetTickHandler(std::function<void(int id)> handler) { tick_ = std::move(handler); }
    // Calls pump whenever the notifier has notices: on its descriptor when it
    // has one, else every 100 ms.  Nothing in manual mode or without a notifier.
    void WatchDeviceNotices(DeviceNotifier* notifier, std::function<void()> pump);
    // Stops both timers and the notice watch.
    void StopAll();

    void StartTimer(int id, std::uint32_t periodMs) override;
    void StopTimer(int id) override;
    bool IsRunning(int id) const override;
    // Period of the last start of timer id (0 when never started).
    std::uint32_t Period(int id) const;

private:
    static bool Valid(int id) { return id == TIMER_EXCHANGE || id == TIMER_LINK; }

    bool manual_;
    std::array<QTimer, 2> timers_;
    std::array<bool, 2> running_{};
    std::array<std::uint32_t, 2> periods_{};
    std::function<void(int)> tick_;
    QSocketNotifier* socketWatch_ = nullptr;
    QTimer pollWatch_;
};

}  // namespace quorvex::app
