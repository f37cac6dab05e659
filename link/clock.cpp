/*
 * Implements real time on steady_clock, which changes to the system's time of day do not move.
 */
#include "link/clock.h"

#include <chrono>
#include <thread>

namespace quorvex {

std::uint32_t SteadyClock::NowMs() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, which produces the wrap.
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::SleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace quorvex
