// What the exchange engine promises the rest of the session: no handler
// keeps its caller waiting, a message or question holds the exchange, the
// abandon after a failed update goes out once more and not again, and the
// update's silence is its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/frames.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kPoll{CMD_POLL};
const Bytes kAbandon{CMD_UPDATE_ABANDON};

Bytes Image(std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

bool Settled(SessionHarness& h) {
    return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling && !h.session.UpdateUnderWay() &&
           !h.session.WriteAwaitingReadBack();
}

// Fires the session's timers like the harness, and records the longest time
// the clock moved inside one handler: the time its caller was kept waiting.
struct HandlerWatch {
    explicit HandlerWatch(SessionHarness& harness) : h(harness) {}
    bool RunUntil(const std::function<bool()>& done, int maxFires = 20000) {
        for (int i = 0; i < maxFires && !done(); ++i) {
            h.session.PumpDeviceNotices();
            const bool fired = h.timers.RunNext(
                [&](int id) {
                    const std::uint32_t start = h.clock.NowMs();
                    h.session.OnTimer(id);
                    longestMs = std::max(longestMs, h.clock.NowMs() - start);
                },
                10000);
            if (!fired) break;
        }
        return done();
    }
    SessionHarness& h;
    std::uint32_t longestMs = 0;
};

struct PausingCommand {
    const char* name;
    std::uint8_t kind;
    CommandResult (*run)(SessionHarness&);
};

class NoHandlerWaits : public ::testing::TestWithParam<PausingCommand> {};

// The read-back pause, the repeat after a wrong-length reply and the
// update's pauses all pass between timer ticks, not inside one.
TEST_P(NoHandlerWaits, TheClockNeverMovesInsideATick) {
    const PausingCommand c = GetParam();
    SessionHarness h(EscWithKind(c.kind));
    ASSERT_TRUE(h.Connect());
    HandlerWatch watch(h);
    const std::uint32_t start = h.clock.NowMs();
    ASSERT_EQ(c.run(h), CommandResult::Started);
    ASSERT_TRUE(watch.RunUntil([&] { return Settled(h) && h.clock.NowMs() - start > 1000; }));
    EXPECT_EQ(watch.longestMs, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, NoHandlerWaits,
    ::testing::Values(
        PausingCommand{"SendSetting", ESC_CAR, [](SessionHarness& h) { return h.presenter.SendSetting(); }},
        PausingCommand{"RestoreDefaults", ESC_AIR, [](SessionHarness& h) { return h.session.RestoreDefaults(); }},
        PausingCommand{"WrongLengthRead", ESC_MULTI,
                       [](SessionHarness& h) {
                           h.box.NextParamReplyLength(3);
                           return h.presenter.SendSetting();  // its read-back gets the short reply
                       }},
        PausingCommand{"UpdateAir", ESC_AIR,
                       [](SessionHarness& h) { return h.session.BeginFirmwareUpdateImage(Image(1300)); }},
        PausingCommand{"UpdateCar", ESC_CAR,
                       [](SessionHarness& h) { return h.session.BeginFirmwareUpdateImage(Image(1025)); }}),
    [](const ::testing::TestParamInfo<PausingCommand>& i) { return std::string(i.param.name); });

// A message shown while the ESC is polled stops the polls for as long as it
// is up; they resume afterwards at their period.
TEST(EngineContract, AMessageHoldsTheExchangeUntilItCloses) {
    SessionHarness h;
    h.box.DetachEsc();  // the link box answers, no ESC: the commands are refused with a message
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().linkReady && h.Step() == ExchangeStep::Polling; }));
    ASSERT_TRUE(h.timers.IsRunning(TIMER_EXCHANGE));
    h.session.ReadSetting();
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_FALSE(h.host.messages[0].exchangeTimerRunning);
    EXPECT_TRUE(h.timers.IsRunning(TIMER_EXCHANGE));
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);
    h.ClearSent();
    EXPECT_EQ(h.RunExchangeTicks(2), 2);
    EXPECT_EQ(h.sent.size(), 2u);
}

// After a failed update the ESC may have missed the abandon: the first poll
// it answers gets the abandon once more, every later one the poll again.
TEST(EngineContract, TheAbandonAfterAFailureGoesOutOnceMore) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.box.SilentAfterBlocks(1);
    ASSERT_EQ(h.session.BeginFirmwareUpdateImage(Image(3000)), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return !h.host.messages.empty(); }));
    ASSERT_EQ(h.LastSent(), kAbandon);
    ASSERT_TRUE(h.State().paramsLoaded);
    const std::size_t from = h.sent.size();
    for (int tick = 0; tick < 4; ++tick) {
        h.hid.InjectInput({RSP_PRESENT});  // every poll answered at once
        ASSERT_EQ(h.RunExchangeTicks(1), 1);
    }
    ASSERT_EQ(h.sent.size(), from + 4);
    EXPECT_EQ(h.sent[from].bytes, kAbandon);
    for (std::size_t i = from + 1; i < h.sent.size(); ++i) EXPECT_EQ(h.sent[i].bytes, kPoll) << i;
}

// An abandon that the user asked for is followed by a new read of the ESC,
// never by the abandon again.
TEST(EngineContract, AnAbandonOnRequestIsNotRepeated) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(h.session.BeginFirmwareUpdateImage(Image(3000)), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.Update().updateOffset >= 1024; }));
    ASSERT_EQ(h.session.AbandonUpdate(), CommandResult::Started);
    const std::size_t from = h.sent.size();
    ASSERT_TRUE(h.RunUntil([&] { return Settled(h); }));
    ASSERT_GT(h.sent.size(), from);
    EXPECT_EQ(std::count_if(h.sent.begin() + static_cast<std::ptrdiff_t>(from), h.sent.end(),
                            [](const SentFrame& f) { return f.bytes == kAbandon; }),
              0);
}

// The silent ticks of an update's last wait are the update's: a new
// firmware that never answers is declared gone after the polls' own 1,560 ms.
TEST(EngineContract, TheUpdatesSilenceDoesNotShortenThePolls) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.box.SetLoaderStepDelay(900);  // the image end is acknowledged after 18 silent ticks
    ASSERT_EQ(h.session.BeginFirmwareUpdateImage(Image(600)), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastUpdateOutcome() == UpdateOutcome::Done; }));
    h.box.SetSilent(true);
    ASSERT_TRUE(h.RunUntil([&] { return !h.session.UpdateUnderWay(); }));
    ASSERT_EQ(h.LastSent(), kPoll);
    const std::uint32_t firstPollMs = h.sent.back().atMs;
    ASSERT_TRUE(h.RunUntil([&] { return !h.State().escConnected; }, 200));
    EXPECT_EQ(h.TickStartMs() - firstPollMs, 1560u);
}

}  // namespace
}  // namespace quorvex::test
