// TimerService over a Clock, for event loops without a window system: the
// command line (real time) and the tests (manual clock, tick by tick).
// Like window timers, a timer whose handler overran fires once, not in bursts.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "link/clock.h"
#include "protocol/timers.h"

namespace quorvex {

class TimerScheduler final : public TimerService {
public:
    using Handler = std::function<void(int timerId)>;

    explicit TimerScheduler(Clock& clock) : clock_(clock) {}

    void StartTimer(int id, std::uint32_t periodMs) override;
    void StopTimer(int id) override;
    bool IsRunning(int id) const override;
    std::uint32_t Period(int id) const;  // 0 when not running

    // Sleeps until the earliest due timer and fires it through handler (the
    // lower id first when two are due together).  False, after sleeping up
    // to maxWaitMs, when none was due within maxWaitMs.
    bool RunNext(const Handler& handler, std::uint32_t maxWaitMs);
    // Fires timers until done() holds (checked before each fire) or timeoutMs
    // passed; returns done().
    bool RunUntil(const Handler& handler, const std::function<bool()>& done,
                  std::uint32_t timeoutMs);

private:
    struct Entry {
        std::uint32_t period;
        std::uint32_t due;
        std::uint64_t generation = 0;  // changes with every StartTimer
    };
    Clock& clock_;
    std::map<int, Entry> timers_;
    std::uint64_t generation_ = 0;
};

}  // namespace quorvex
