// The timer scheduler on a manual clock: periods, ties, restarts from inside
// a handler, a handler that overran, and the run helpers.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "link/clock.h"
#include "protocol/timer_scheduler.h"

namespace quorvex {
namespace {

using Fire = std::pair<std::uint32_t, int>;  // (time, timer id)

struct Fixture {
    explicit Fixture(std::uint32_t start = 0) : clock(start), timers(clock), start_(start) {}
    // The handler records the firing before it calls onFire, so fires.size() inside onFire already
    // counts the current one, and a pause made there does not shift the recorded time. It captures
    // this, so the fixture must outlive the handler.
    TimerScheduler::Handler Recorder() {
        return [this](int id) {
            // Unsigned subtraction keeps the time right across the counter wrap: from a start of
            // 0xFFFFFFC0, 90 ms later the clock reads 26, and 26 minus the start is 90 again.
            fires.emplace_back(clock.NowMs() - start_, id);
            if (onFire) onFire(id);
        };
    }
    // Declared before timers because members are built in declaration order and the scheduler is
    // constructed from this clock.
    ManualClock clock;
    TimerScheduler timers;
    std::vector<Fire> fires;
    std::function<void(int)> onFire;

private:
    std::uint32_t start_;
};

struct PeriodCase {
    const char* name;
    std::uint32_t start;
    std::uint32_t period0, period1;  // 0: not started
    std::uint32_t runMs;
    std::vector<Fire> expected;
};

class SchedulerPeriods : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(SchedulerPeriods, FiresAtMultiplesOfThePeriodLowerIdFirst) {
    const PeriodCase& c = GetParam();
    Fixture f(c.start);
    if (c.period0) f.timers.StartTimer(0, c.period0);
    if (c.period1) f.timers.StartTimer(1, c.period1);
    f.timers.RunFor(f.Recorder(), c.runMs);
    EXPECT_EQ(f.fires, c.expected);
    // The run uses up its whole time even when the last firing comes earlier or no timer runs at
    // all.
    EXPECT_EQ(f.clock.NowMs() - c.start, c.runMs);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, SchedulerPeriods,
    ::testing::Values(
        PeriodCase{"two_periods", 0, 30, 100, 200,
                   {{30, 0}, {60, 0}, {90, 0}, {100, 1}, {120, 0}, {150, 0}, {180, 0}, {200, 1}}},
        PeriodCase{"tie_lower_id_first", 0, 50, 50, 100, {{50, 0}, {50, 1}, {100, 0}, {100, 1}}},
        PeriodCase{"only_timer_1", 0, 0, 500, 1200, {{500, 1}, {1000, 1}}},
        PeriodCase{"across_the_counter_wrap", 0xFFFFFFC0u, 30, 0, 100, {{30, 0}, {60, 0}, {90, 0}}},
        PeriodCase{"nothing_running", 0, 0, 0, 300, {}}),
    [](const ::testing::TestParamInfo<PeriodCase>& p) { return std::string(p.param.name); });

TEST(Scheduler, HandlerThatOverranGivesOneTickAtOnceNotABurst) {
    Fixture f;
    f.timers.StartTimer(0, 30);
    f.onFire = [&](int) {
        // The first firing at 30 leaves the clock at 1030. The ticks missed meanwhile collapse
        // into one at 1030, and the period counts on from there: 1060, 1090, with 1120 beyond the
        // run.
        if (f.fires.size() == 1) f.clock.SleepMs(1000);  // a 1,000 ms pause inside the handler
    };
    f.timers.RunFor(f.Recorder(), 1100);
    const std::vector<Fire> expected{{30, 0}, {1030, 0}, {1060, 0}, {1090, 0}};
    EXPECT_EQ(f.fires, expected);
}

TEST(Scheduler, StartTimerInsideAHandlerRestartsFromNow) {
    Fixture f;
    f.timers.StartTimer(0, 30);
    f.timers.StartTimer(1, 1000);
    f.onFire = [&](int id) {
        // The second firing is at 60, so the new period of 50 gives 110 and 160; the fourth firing
        // then stops the timer.
        if (id == 0 && f.fires.size() == 2) f.timers.StartTimer(0, 50);
        if (id == 0 && f.fires.size() == 4) f.timers.StopTimer(0);
    };
    f.timers.RunFor(f.Recorder(), 400);
    const std::vector<Fire> expected{{30, 0}, {60, 0}, {110, 0}, {160, 0}};
    EXPECT_EQ(f.fires, expected);
    EXPECT_FALSE(f.timers.IsRunning(0));
    EXPECT_EQ(f.timers.Period(0), 0u);
    // Timer 1 was not due within 400 ms but still has its period, while the stopped timer reads 0.
    EXPECT_EQ(f.timers.Period(1), 1000u);
}

TEST(Scheduler, RestartOfARunningTimerOutsideAHandlerTakesTheNewPeriod) {
    Fixture f;
    f.timers.StartTimer(1, 500);
    f.clock.Advance(400);
    // The restart drops the old due time of 500: the next firings are 400 + 200 and 400 + 400, and
    // the run ends at 850.
    f.timers.StartTimer(1, 200);  // like an arrival while searching
    f.timers.RunFor(f.Recorder(), 450);
    const std::vector<Fire> expected{{600, 1}, {800, 1}};
    EXPECT_EQ(f.fires, expected);
}

TEST(Scheduler, RunNextWaitsNoLongerThanAllowed) {
    Fixture f;
    f.timers.StartTimer(0, 100);
    EXPECT_FALSE(f.timers.RunNext(f.Recorder(), 60));
    EXPECT_EQ(f.clock.NowMs(), 60u);
    // The timer keeps its due time of 100 through the call that gave up at 60, so this one waits
    // only 40 ms.
    EXPECT_TRUE(f.timers.RunNext(f.Recorder(), 60));
    EXPECT_EQ(f.clock.NowMs(), 100u);
    EXPECT_EQ(f.fires.size(), 1u);
}

TEST(Scheduler, RunUntilStopsWhenDoneOrAtTheTimeout) {
    struct Case {
        std::size_t firesWanted;
        std::uint32_t timeoutMs;
        bool result;
        // Five firings of 30 ms end at 150; fifty would need 1500, so the timeout ends that run at
        // 300. Zero wanted is met before any wait, so the clock stays at 0.
        std::uint32_t endMs;
    } cases[] = {{5, 1000, true, 150}, {50, 300, false, 300}, {0, 300, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firesWanted);
        Fixture f;
        f.timers.StartTimer(0, 30);
        const bool done = f.timers.RunUntil(
            f.Recorder(), [&] { return f.fires.size() >= c.firesWanted; }, c.timeoutMs);
        EXPECT_EQ(done, c.result);
        EXPECT_EQ(f.clock.NowMs(), c.endMs);
    }
}

}  // namespace
}  // namespace quorvex
