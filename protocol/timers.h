// The dialog's two window timers, behind an interface so that the core can
// run under Qt, under a real-time loop (command line) or a manual clock (tests).
#pragma once

#include <cstdint>

namespace quorvex {

constexpr int TIMER_EXCHANGE = 0;  // drives the exchange engine (30 ms, 50 ms during an update)
constexpr int TIMER_LINK = 1;      // retries opening the link box (500 ms, 200 ms after an arrival)

constexpr std::uint32_t kExchangePeriodMs = 30;
constexpr std::uint32_t kUpdatePeriodMs = 50;
constexpr std::uint32_t kLinkPeriodMs = 500;
constexpr std::uint32_t kLinkRestartPeriodMs = 200;

class TimerService {
public:
    virtual ~TimerService() = default;
    // (Re)starts timer id with the given period; a running timer takes the new period.
    virtual void StartTimer(int id, std::uint32_t periodMs) = 0;
    // Stops timer id; nothing when it does not run.
    virtual void StopTimer(int id) = 0;
    // Whether timer id runs (for tests and the command line).
    virtual bool IsRunning(int id) const = 0;
};

}  // namespace quorvex
