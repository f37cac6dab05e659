/*
 * Runs two periodic timers that report to one tick handler by id, and calls a pump when device
 * notices may be waiting. The running flags and periods are kept beside the QTimers, so manual
 * mode answers queries about them though nothing fires.
 */
#include "app/qt_timer_service.h"

#include <QSocketNotifier>

#include "link/device_notifier.h"

namespace quorvex::app {

QtTimerService::QtTimerService(bool manual, QObject* parent) : QObject(parent), manual_(manual) {
    for (int id = 0; id < 2; ++id) {
        timers_[std::size_t(id)].setTimerType(Qt::PreciseTimer);
        // The handler is looked up at each timeout, so it may be set after construction; ticks
        // before that are dropped.
        connect(&timers_[std::size_t(id)], &QTimer::timeout, this, [this, id] {
            if (tick_) tick_(id);
        });
    }
}

void QtTimerService::WatchDeviceNotices(DeviceNotifier* notifier, std::function<void()> pump) {
    if (manual_ || !notifier) return;
    const int fd = notifier->WaitHandle();
    if (fd >= 0) {
        socketWatch_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(socketWatch_, &QSocketNotifier::activated, this, [pump] { pump(); });
    } else {
        pollWatch_.setInterval(100);
        connect(&pollWatch_, &QTimer::timeout, this, [pump] { pump(); });
        pollWatch_.start();
    }
}

void QtTimerService::StopAll() {
    StopTimer(TIMER_EXCHANGE);
    StopTimer(TIMER_LINK);
    pollWatch_.stop();
    // The notifier is only disabled and stays owned by this object; do this before its descriptor
    // is closed.
    if (socketWatch_) socketWatch_->setEnabled(false);
}

void QtTimerService::StartTimer(int id, std::uint32_t periodMs) {
    if (!Valid(id)) return;
    running_[std::size_t(id)] = true;
    periods_[std::size_t(id)] = periodMs;
    if (!manual_) timers_[std::size_t(id)].start(int(periodMs));
}

void QtTimerService::StopTimer(int id) {
    if (!Valid(id)) return;
    // The period is left as it was, so Period still tells the last one.
    running_[std::size_t(id)] = false;
    timers_[std::size_t(id)].stop();
}

bool QtTimerService::IsRunning(int id) const { return Valid(id) && running_[std::size_t(id)]; }

std::uint32_t QtTimerService::Period(int id) const { return Valid(id) ? periods_[std::size_t(id)] : 0; }

}  // namespace quorvex::app
