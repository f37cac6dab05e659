// The exchange engine on its own, over the simulated link box and ESC: what
// it hands on to the rest of the session through ExchangeHooks, and when.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/frames.h"
#include "link/clock.h"
#include "link/link.h"
#include "protocol/exchange_engine.h"
#include "protocol/timer_scheduler.h"
#include "sim/sim_link_box.h"
#include "support/hid_tap.h"
#include "support/recording_host.h"

namespace quorvex::test {
namespace {

// One object stands in for the listeners on both sides: the rig passes it twice to SetHooks and
// once to the context's SetEvents. It only counts and copies, so a test can look after the ticks
// at what held during a call.
class Hooks final : public ExchangeHooks, public UpdateTicks, public SessionEvents {
public:
    explicit Hooks(const ExchangeEngine& engine) : engine_(engine) {}
    // Each call adds one entry, even for zero bytes, so the size of updateTicks is the number of
    // ticks handed on and an empty vector marks a silent one.
    void Tick(const std::uint8_t* reply, std::uint32_t count) override {
        updateTicks.emplace_back(reply, reply + count);
    }
    void PauseOver() override { ++pausesOver; }
    void CutShort() override { ++cutShort; }
    void ParamReplyRead(const ParamReply& read) override {
        // What the panel is painted from must already be the new reply's.
        ++reads;
        // Length and bytes are taken from the engine, not from the argument, and at the moment of
        // the call. Looked up after the run they could not tell whether the engine had recorded
        // the reply before or after this hook.
        shownLength = engine_.State().paramReplyLength;
        shownReply = engine_.LastParamReply();
        last = read;
    }
    void ParamReplyDone() override {
        ++done;
        // Freezes the count so the order can be checked: 1 means the reply was reported before
        // this call, 0 would mean it came later or not at all.
        readsWhenDone = reads;
        stepWhenDone = engine_.State().exchangeStep;
    }

    std::vector<std::vector<std::uint8_t>> updateTicks;
    int cutShort = 0;
    int pausesOver = 0;
    int done = 0;
    int reads = 0;
    int readsWhenDone = 0;
    ExchangeStep stepWhenDone = ExchangeStep::Idle;
    // No reply has this length, so a hook that was never called fails the comparison.
    int shownLength = -1;
    std::vector<std::uint8_t> shownReply;
    ParamReply last;

private:
    const ExchangeEngine& engine_;
};

// An engine with its link, clock and timers but no session around it. The hooks hold a reference
// to the engine and the engine needs the hooks, so they are joined in the constructor body, once
// both exist.
struct EngineRig {
    EngineRig() {
        engine.SetHooks(hooks, hooks);
        ctx.SetEvents(&hooks);
        // Adding the bool counts 1 for an outgoing frame and 0 for an incoming one. The connect
        // can be counted too, so tests compare with a value taken earlier.
        link.SetTrace([this](bool outgoing, const std::uint8_t*, std::uint32_t) { sent += outgoing; });
    }

    // Opens the box as the session does, then runs ticks until pred() holds.
    void Open() {
        // A failed ASSERT leaves only this function, not the test that called it. The engine is
        // told last, when the box is open, connected and has its timeouts.
        std::uint32_t index = 0;
        ASSERT_TRUE(link.FindLinkIndex(link.FindLinkPath(), index));
        link.Open(index);
        ASSERT_TRUE(link.SendConnect());
        link.SetTimeouts();
        engine.LinkOpened();
    }
    // The condition is tested before each tick, so no tick runs when it holds already; after
    // maxTicks the result is whatever it says then.
    bool RunUntil(const std::function<bool()>& pred, int maxTicks = 500) {
        for (int i = 0; i < maxTicks && !pred(); ++i) Tick();
        return pred();
    }
    void Tick() {
        // Other timers' ids are dropped here, so only TIMER_EXCHANGE drives the engine.
        timers.RunNext([this](int id) { if (id == TIMER_EXCHANGE) engine.Tick(); }, 10000);
    }

    // The order of the members matters: each is built from references to ones declared above it,
    // and is destroyed before them.
    ManualClock clock;
    sim::SimLinkBox box{clock};
    HidTap hid{box};
    TimerScheduler timers{clock};
    RecordingHost host{&timers};
    Link link{hid, clock};
    SessionContext ctx{link, clock, timers, host};
    SessionLanguage language{ctx};
    ExchangeEngine engine{ctx, language};
    Hooks hooks{engine};
    int sent = 0;
};

// The hook's snapshot is compared with the engine's final state; they agree only if the reply was
// already recorded when the hook ran.
TEST(ExchangeEngine, AParamReplyIsRecordedBeforeItIsShownAndDoneAfterPollingResumed) {
    EngineRig rig;
    rig.Open();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.hooks.done == 1; }));
    const EngineState& s = rig.engine.State();
    EXPECT_EQ(rig.hooks.shownLength, ParamReplyLengthFor(s.kind));
    EXPECT_EQ(rig.hooks.shownReply.size(), ParamReplyLengthFor(s.kind));
    EXPECT_EQ(rig.hooks.shownReply, rig.engine.LastParamReply());
    // Reported once, decoded, before the session's follow-up.
    EXPECT_EQ(rig.hooks.readsWhenDone, 1);
    EXPECT_EQ(rig.hooks.last.set.reply, rig.engine.LastParamReply());
    EXPECT_EQ(rig.hooks.last.set.kind, s.kind);
    EXPECT_EQ(rig.hooks.last.shape, ShapeOf(s));
    EXPECT_FALSE(rig.hooks.last.afterSilence);
    EXPECT_FALSE(rig.hooks.last.sameSet);
    EXPECT_TRUE(s.paramsLoaded);
    EXPECT_EQ(rig.hooks.stepWhenDone, ExchangeStep::Polling);  // a write-back may take over from here
    EXPECT_TRUE(rig.hooks.updateTicks.empty());
}

TEST(ExchangeEngine, UpdateTicksCarryTheBytesReadAndTheEngineSendsNothingItself) {
    EngineRig rig;
    rig.Open();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.hooks.done == 1; }));
    rig.engine.InterruptExchange();  // the polls answered so far are drained
    rig.engine.HandToUpdate(FrameBuffer{});  // an empty first frame: nothing goes out
    EXPECT_EQ(rig.timers.Period(TIMER_EXCHANGE), kUpdatePeriodMs);
    // Taken after the handover, so the comparison below covers the two ticks alone.
    const int sentBefore = rig.sent;
    // One report for two ticks: the first reads these two bytes, the second finds nothing.
    rig.hid.InjectInput({RSP_UPDATE_READY, 0x00});
    rig.Tick();
    rig.Tick();
    ASSERT_EQ(rig.hooks.updateTicks.size(), 2u);
    EXPECT_EQ(rig.hooks.updateTicks[0], (std::vector<std::uint8_t>{RSP_UPDATE_READY, 0x00}));
    EXPECT_TRUE(rig.hooks.updateTicks[1].empty());  // a silent tick is handed on too
    EXPECT_EQ(rig.sent, sentBefore);
    EXPECT_EQ(rig.engine.State().exchangeStep, ExchangeStep::Update);
}

TEST(ExchangeEngine, APauseTheUpdateAskedForEndsInTheUpdate) {
    EngineRig rig;
    rig.Open();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.hooks.done == 1; }));
    rig.engine.InterruptExchange();
    rig.engine.HandToUpdate(FrameBuffer{});
    rig.engine.Pause(100);
    const int sentBefore = rig.sent;
    const std::size_t ticksBefore = rig.hooks.updateTicks.size();
    // The timer's next firing is spent on PauseOver alone; the firing after it is an ordinary
    // update tick again, which the last two checks show.
    rig.Tick();  // the pause's end: no tick of the update's own
    EXPECT_EQ(rig.hooks.pausesOver, 1);
    EXPECT_EQ(rig.hooks.updateTicks.size(), ticksBefore);
    EXPECT_EQ(rig.sent, sentBefore);
    rig.Tick();
    EXPECT_EQ(rig.hooks.pausesOver, 1);
    EXPECT_EQ(rig.hooks.updateTicks.size(), ticksBefore + 1);
}

TEST(ExchangeEngine, OnlyAnUpdateUnderWayIsToldItWasCutShort) {
    EngineRig rig;
    rig.Open();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.hooks.done == 1; }));
    // The same call is made twice, from polling and then from an update, so the step it interrupts
    // is what decides whether CutShort is called: the count stays 0 here and becomes 1 below.
    rig.engine.StartParamRead();  // takes over from polling
    EXPECT_EQ(rig.hooks.cutShort, 0);
    FrameBuffer request;
    request.SetCommand(CMD_UPDATE_REQUEST);
    rig.engine.HandToUpdate(request);
    rig.engine.StartParamRead();
    EXPECT_EQ(rig.hooks.cutShort, 1);
    EXPECT_EQ(rig.engine.State().exchangeStep, ExchangeStep::ParamRead);
    // The read that displaced the update must still be driven, so the timer has to be running.
    EXPECT_TRUE(rig.timers.IsRunning(TIMER_EXCHANGE));
}

}  // namespace
}  // namespace quorvex::test
