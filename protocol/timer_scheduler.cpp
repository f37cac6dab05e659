#include "protocol/timer_scheduler.h"

#include <algorithm>

namespace quorvex {
namespace {

// Signed distance from now to a tick count; survives the counter's wrap.
std::int32_t Until(std::uint32_t due, std::uint32_t now) {
    return static_cast<std::int32_t>(due - now);
}

}  // namespace

void TimerScheduler::StartTimer(int id, std::uint32_t periodMs) {
    // A zero period would fire forever without time passing.
    const std::uint32_t period = std::max<std::uint32_t>(periodMs, 1);
    timers_[id] = Entry{period, clock_.NowMs() + period};
    ++generation_;
    timers_[id].generation = generation_;
}

void TimerScheduler::StopTimer(int id) { timers_.erase(id); }

bool TimerScheduler::IsRunning(int id) const { return timers_.count(id) != 0; }

std::uint32_t TimerScheduler::Period(int id) const {
    const auto it = timers_.find(id);
    return it == timers_.end() ? 0 : it->second.period;
}

bool TimerScheduler::RunNext(const Handler& handler, std::uint32_t maxWaitMs) {
    const std::uint32_t now = clock_.NowMs();
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        // Strictly earlier only: on a tie the lower id (met first) wins.
        if (next == timers_.end() || Until(it->second.due, now) < Until(next->second.due, now)) {
            next = it;
        }
    }
    const std::int32_t wait = next == timers_.end() ? -1 : std::max(Until(next->second.due, now), 0);
    if (wait < 0 || static_cast<std::uint32_t>(wait) > maxWaitMs) {
        clock_.SleepMs(maxWaitMs);
        return false;
    }
    if (wait > 0) clock_.SleepMs(static_cast<std::uint32_t>(wait));

    const int id = next->first;
    const Entry fired = next->second;
    handler(id);

    // The handler may have stopped or restarted any timer; only an untouched
    // one moves on by its period, and never into the past.
    const auto it = timers_.find(id);
    if (it != timers_.end() && it->second.generation == fired.generation) {
        const std::uint32_t after = clock_.NowMs();
        std::uint32_t due = fired.due + fired.period;
        if (Until(due, after) < 0) due = after;
        it->second.due = due;
    }
    return true;
}

bool TimerScheduler::RunUntil(const Handler& handler, const std::function<bool()>& done,
                              std::uint32_t timeoutMs) {
    const std::uint32_t start = clock_.NowMs();
    while (!done()) {
        const std::uint32_t elapsed = clock_.NowMs() - start;
        if (elapsed >= timeoutMs) break;
        RunNext(handler, timeoutMs - elapsed);
    }
    return done();
}

}  // namespace quorvex
