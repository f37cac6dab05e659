// Millisecond clock and thread sleep, injected so that tests run on a manual clock.
#pragma once

#include <cstdint>

namespace quorvex {

class Clock {
public:
    virtual ~Clock() = default;
    // Millisecond tick count; wraps at 2^32, compare by unsigned difference.
    virtual std::uint32_t NowMs() = 0;
    // Blocks the calling thread for ms milliseconds (a manual clock just advances).
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// Real time: steady_clock and this_thread::sleep_for.
class SteadyClock final : public Clock {
public:
    std::uint32_t NowMs() override;
    void SleepMs(std::uint32_t ms) override;
};

// Test time: starts at a given tick and moves only when told (or slept on).
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::uint32_t startMs = 0) : now_(startMs) {}
    std::uint32_t NowMs() override { return now_; }
    void SleepMs(std::uint32_t ms) override { now_ += ms; }
    void Advance(std::uint32_t ms) { now_ += ms; }

private:
    std::uint32_t now_;
};

}  // namespace quorvex
