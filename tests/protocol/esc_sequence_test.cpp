// One set written to ESC after ESC: each ESC that answers after the previous
// one is gone is read, compared and, when of the set's kind and holding
// other bytes, written and checked; the wire shows what went out.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/frames.h"
#include "files/settings_history.h"
#include "protocol/esc_sequence.h"
#include "sim/sim_esc.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

constexpr std::size_t kBrakeByte = 3;  // the brake force in a car ESC's reply

class SequenceFixture {
public:
    // The session connects to an ESC of firstKind. The sequence is built on the harness's session
    // and clock, so it can't be used apart from this fixture.
    explicit SequenceFixture(std::uint8_t firstKind = ESC_CAR)
        : h(EscWithKind(firstKind)), seq(h.session, h.clock) {}

    // The car set with another brake force than the defaults.
    std::vector<std::uint8_t> CarTarget() const {
        std::vector<std::uint8_t> target = DefaultCarReply();
        target[kBrakeByte] = 1;
        return target;
    }
    static std::vector<std::uint8_t> DefaultCarReply() { return sim::DefaultParamsFor(ESC_CAR); }
    // The returned plan holds its own copy of target but only a pointer to the fixture, so the
    // fixture must outlive every Pump that may call it. It decodes target under the kind of the
    // ESC just read and ignores that ESC's other values, so each ESC is offered the same bytes.
    EscSequence::Plan PlanOf(const std::vector<std::uint8_t>& target) {
        return [this, target](const ParamSet& read, ParamSet& toSend, std::string&) {
            toSend = DecodeParamSet(h.session.Texts(), read.kind, target, h.session.GearingMax());
            return true;
        };
    }
    // Ticks with the sequence pumped after each, as the programs do.
    bool RunUntil(const std::function<bool()>& done, int maxTicks = 20000) {
        // The condition is tested before each tick, so one that already holds costs no tick. A
        // tick count of 0 means that nothing ran, and waiting on would change nothing, so the
        // answer is then whatever done() says.
        for (int i = 0; i < maxTicks; ++i) {
            if (done()) return true;
            if (h.RunTicks(1) == 0) return done();
            seq.Pump();
        }
        // The loop tests before it ticks, so the effect of the last allowed tick is seen only
        // here.
        return done();
    }
    // Parameter frames the session handed to the link.
    int ParamFramesSent() const {
        return static_cast<int>(std::count_if(h.sent.begin(), h.sent.end(), [](const SentFrame& f) {
            // The empty check must come first, because front() on an empty frame is undefined.
            return !f.bytes.empty() && f.bytes.front() == kParamLead;
        }));
    }
    std::vector<EscOutcome> Outcomes() const {
        std::vector<EscOutcome> out;
        for (const EscResult& r : seq.Results()) out.push_back(r.outcome);
        return out;
    }

    // Members are built in the order they are declared. The harness must stay above the sequence,
    // whose constructor is given h.session and h.clock.
    SessionHarness h;
    EscSequence seq;
};

TEST(EscSequence, WritesTheEscsOfItsKindAndLeavesAnotherKindUntouched) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    // The connected car ESC becomes number 1, the turbo number 2 and the last car number 3, so the
    // kind that doesn't fit lies between two that do.
    f.h.box.QueueEscs({EscWithKind(ESC_CAR_TURBO), EscWithKind(ESC_CAR)});
    const std::vector<std::uint8_t> target = f.CarTarget();
    std::vector<int> told;
    f.seq.SetListener([&](const EscResult& r) { told.push_back(r.number); });
    // The final true counts the connected ESC as the first of the sequence, which is why two
    // queued ESCs give three results.
    f.seq.Start(ESC_CAR, f.PlanOf(target), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 3; }));

    EXPECT_EQ(f.Outcomes(), (std::vector<EscOutcome>{EscOutcome::Written, EscOutcome::OtherKind,
                                                     EscOutcome::Written}));
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.seq.Results()[1].kind, ESC_CAR_TURBO);
    // Three ESCs answered, but only numbers 1 and 3 were sent a parameter frame.
    EXPECT_EQ(f.ParamFramesSent(), 2);
    // An ESC of another kind is not counted as done, and it is no failure either, so FirstFailure
    // stays null.
    EXPECT_EQ(f.seq.DoneCount(), 2);
    EXPECT_EQ(f.seq.FirstFailure(), nullptr);
    // The last ESC holds the set, checked by its read-back.
    EXPECT_EQ(f.h.box.EscState().params, target);
    EXPECT_EQ(f.seq.Results()[2].check.readBack, target);
}

TEST(EscSequence, AnEscThatHoldsTheSetIsCountedAndNothingIsSent) {
    SequenceFixture f;
    const std::vector<std::uint8_t> target = f.CarTarget();
    // The set is loaded before Connect, so the read made while connecting already returns the
    // target bytes.
    ASSERT_TRUE(f.h.box.LoadEscParams(target));
    ASSERT_TRUE(f.h.Connect());
    f.h.box.QueueEscs({EscWithKind(ESC_CAR)});
    f.seq.Start(ESC_CAR, f.PlanOf(target), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 2; }));
    EXPECT_EQ(f.Outcomes(), (std::vector<EscOutcome>{EscOutcome::AlreadySet, EscOutcome::Written}));
    EXPECT_EQ(f.ParamFramesSent(), 1);  // the second ESC's only
    // AlreadySet counts as done just as Written does: 1 + 1 = 2.
    EXPECT_EQ(f.seq.DoneCount(), 2);
}

TEST(EscSequence, WithoutTheConnectedEscTheFirstIsTheNextOne) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    f.h.box.QueueEscs({EscWithKind(ESC_CAR)});
    // This is a copy, taken while the connected ESC is still the one in the box. The later
    // comparison with it shows that the target really differs from what that ESC held.
    const std::vector<std::uint8_t> before = f.h.box.EscState().params;
    // With false the connected ESC gets no result, so the single queued ESC gives the single
    // result.
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), false);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 1; }));
    EXPECT_EQ(f.Outcomes(), std::vector<EscOutcome>{EscOutcome::Written});
    EXPECT_EQ(f.ParamFramesSent(), 1);
    EXPECT_EQ(f.h.box.EscState().params, f.CarTarget());
    EXPECT_NE(before, f.CarTarget());
}

TEST(EscSequence, AByteNotStoredIsAFailureAndTheNextEscIsStillWritten) {
    SequenceFixture f;
    // The target asks for 1 in this byte and the ESC keeps 0, so the read-back differs at index 3
    // and nowhere else.
    f.h.box.ClampStoredByte(kBrakeByte, 0);  // this ESC keeps brake 0 whatever it is sent
    ASSERT_TRUE(f.h.Connect());
    f.h.box.QueueEscs({EscWithKind(ESC_CAR)});
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 2; }));
    EXPECT_EQ(f.Outcomes(), (std::vector<EscOutcome>{EscOutcome::NotStored, EscOutcome::Written}));
    // This has to be an ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(f.seq.FirstFailure(), nullptr);
    EXPECT_EQ(f.seq.FirstFailure()->number, 1);
    EXPECT_EQ(f.seq.Results()[0].check.Differing(), std::vector<int>{static_cast<int>(kBrakeByte)});
}

TEST(EscSequence, AnEscThatFallsSilentDuringItsWriteIsReported) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    // Silence must begin only once the write is under way. The ESC has been read by then, so the
    // outcome tested is that of an interrupted write.
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.CurrentPhase() == EscSequence::Phase::Writing; }));
    f.h.box.SetSilent(true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 1; }));
    EXPECT_EQ(f.Outcomes(), std::vector<EscOutcome>{EscOutcome::Silent});
    // A silent ESC ends only its own turn, and the sequence goes on waiting for the next one.
    EXPECT_EQ(f.seq.CurrentPhase(), EscSequence::Phase::AwaitEsc);
}

// The lead moves on as soon as the ESC took its frame; the next ESC answers
// after the read-back began, and is read as an ESC of its own.
TEST(EscSequence, AnEscThatLeavesAfterItsWriteIsSilentAndTheNextIsReadAnew) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    f.h.box.QueueEscs({EscWithKind(ESC_CAR), EscWithKind(ESC_CAR)});
    f.h.box.MoveLeadAfterWrite(2500);
    const std::vector<std::uint8_t> target = f.CarTarget();
    int versionQueriesOfSecond = -1;
    f.seq.SetListener([&](const EscResult& r) {
        if (r.number == 2) versionQueriesOfSecond = f.h.box.EscState().versionQueries;
    });
    f.seq.Start(ESC_CAR, f.PlanOf(target), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 3; }));

    EXPECT_EQ(f.Outcomes(), (std::vector<EscOutcome>{EscOutcome::Silent, EscOutcome::Written,
                                                     EscOutcome::Written}));
    EXPECT_EQ(f.ParamFramesSent(), 3);
    // The second was asked for its version and kind before its parameters.
    EXPECT_EQ(versionQueriesOfSecond, 1);
    EXPECT_EQ(f.seq.Results()[1].read.reply, f.DefaultCarReply());
    EXPECT_EQ(f.seq.Results()[1].check.readBack, target);
    ASSERT_NE(f.seq.FirstFailure(), nullptr);
    EXPECT_EQ(f.seq.FirstFailure()->number, 1);
}

// Once the read-back is given up the engine polls: no further read request
// goes out until an ESC answers a poll and its version was asked for.
TEST(EscSequence, AGivenUpReadBackLeavesTheEnginePolling) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    f.h.box.QueueEscs({EscWithKind(ESC_CAR)});
    f.h.box.MoveLeadAfterWrite(2500);
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 1; }));
    EXPECT_EQ(f.Outcomes(), std::vector<EscOutcome>{EscOutcome::Silent});
    EXPECT_FALSE(f.h.session.WriteAwaitingReadBack());
    EXPECT_FALSE(f.h.State().escConnected);
    f.h.ClearSent();
    ASSERT_TRUE(f.RunUntil([&] { return f.h.State().exchangeStep == ExchangeStep::VersionQuery; }));
    ASSERT_GE(f.h.sent.size(), 2u);
    EXPECT_EQ(f.h.sent.back().bytes, std::vector<std::uint8_t>{CMD_GET_VERSION});
    for (std::size_t i = 0; i + 1 < f.h.sent.size(); ++i)
        EXPECT_EQ(f.h.sent[i].bytes, std::vector<std::uint8_t>{CMD_POLL}) << i;
}

// A read-back held up without ticks (a message shown stops them) is no
// silence of the ESC: only requests that went unanswered count.
TEST(EscSequence, AReadBackHeldUpWithoutTicksIsNotGivenUp) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.h.State().exchangeStep == ExchangeStep::Settle; }));
    f.h.box.SetSilent(true);
    ASSERT_TRUE(f.RunUntil([&] { return f.h.State().exchangeStep == ExchangeStep::ParamRead; }));
    f.h.clock.Advance(400);
    ASSERT_EQ(f.h.RunTicks(1), 1);
    f.seq.Pump();
    EXPECT_EQ(f.seq.CurrentPhase(), EscSequence::Phase::Writing);
    f.h.box.SetSilent(false);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 1; }));
    EXPECT_EQ(f.Outcomes(), std::vector<EscOutcome>{EscOutcome::Written});
}

TEST(EscSequence, ALeadMovedQuickerThanTheEscCountsAsGoneIsWrittenAndListed) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    f.h.box.SetSequenceGapPolls(20);  // 600 ms: the lower lamp stays on
    f.h.box.QueueEscs({EscWithKind(ESC_CAR), EscWithKind(ESC_CAR)});
    bool everDark = false;
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    ASSERT_TRUE(f.RunUntil([&] {
        everDark = everDark || !f.h.State().escConnected;
        return f.seq.Results().size() == 3;
    }));
    EXPECT_FALSE(everDark);
    EXPECT_EQ(f.Outcomes(), (std::vector<EscOutcome>{EscOutcome::Written, EscOutcome::Written,
                                                     EscOutcome::Written}));
    EXPECT_EQ(f.ParamFramesSent(), 3);
    EXPECT_EQ(f.h.box.EscState().params, f.CarTarget());
}

// ESCs carry no serial number: after a short silence an ESC that answers
// with the kind, version and set just checked cannot be told from the same
// one, and is not counted again.
TEST(EscSequence, AShortSilenceOfTheSameEscIsNoNewEsc) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    std::vector<int> same;
    f.seq.SetSameEscListener([&](int number) { same.push_back(number); });
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 1; }));
    // A read the user asks for is no silence: nothing is said.
    const int reads = f.h.box.EscState().paramReads;
    f.h.session.ReadSetting();
    ASSERT_TRUE(f.RunUntil([&] {
        return f.h.box.EscState().paramReads > reads && f.h.State().exchangeStep == ExchangeStep::Polling;
    }));
    EXPECT_TRUE(same.empty());

    const int queries = f.h.box.EscState().versionQueries;
    f.h.box.SilentForPolls(20);
    ASSERT_TRUE(f.RunUntil([&] { return f.h.box.EscState().versionQueries > queries && f.h.State().paramsLoaded; }));
    f.RunUntil([] { return false; }, 100);
    EXPECT_EQ(f.seq.Results().size(), 1u);
    EXPECT_EQ(f.ParamFramesSent(), 1);
    EXPECT_EQ(f.seq.CurrentPhase(), EscSequence::Phase::AwaitGone);
    // It cannot be told from the first, and the user is told so.
    EXPECT_EQ(same, std::vector<int>{1});
}

// Behind a box pulled out nothing can be seen; once it is back, the ESC that
// holds what the last one was left holding is taken for it, another is new.
TEST(EscSequence, AfterTheBoxIsBackOnlyAnotherSetIsANewEsc) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    std::vector<int> same;
    f.seq.SetSameEscListener([&](int number) { same.push_back(number); });
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 1; }));
    const auto replugged = [&] {
        f.h.box.Unplug();
        f.h.session.PumpDeviceNotices();
        f.h.box.Replug();
        f.h.session.PumpDeviceNotices();
        const int reads = f.h.box.EscState().paramReads;
        return f.RunUntil([&] {
            return f.h.box.EscState().paramReads > reads && f.h.State().exchangeStep == ExchangeStep::Polling;
        });
    };
    ASSERT_TRUE(replugged());
    EXPECT_EQ(same, std::vector<int>{1});
    EXPECT_EQ(f.seq.Results().size(), 1u);
    EXPECT_EQ(f.seq.CurrentPhase(), EscSequence::Phase::AwaitGone);

    f.h.box.LoadEscParams(f.DefaultCarReply());  // another ESC put behind the box meanwhile
    ASSERT_TRUE(replugged());
    ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 2; }));
    EXPECT_EQ(f.Outcomes(), (std::vector<EscOutcome>{EscOutcome::Written, EscOutcome::Written}));
    EXPECT_EQ(same, std::vector<int>{1});
    EXPECT_EQ(f.ParamFramesSent(), 2);
}

// A store that cannot keep anything: every write asks first.
class FullDisk final : public SettingsHistory {
public:
    bool Keep(const ParamSet&, const std::string&, const std::vector<std::uint8_t>&, std::string&,
              std::string& error) override {
        error = "The disk is full.";
        return false;
    }
};

TEST(EscSequence, AWriteTheUserIsAskedAboutWaitsForTheAnswer) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        SequenceFixture f;
        FullDisk history;
        f.h.session.SetHistory(&history);
        ASSERT_TRUE(f.h.Connect());
        f.h.host.holdAnswers = true;
        const std::vector<std::uint8_t> target = f.CarTarget();
        f.seq.Start(ESC_CAR, f.PlanOf(target), true);
        ASSERT_TRUE(f.RunUntil([&] { return !f.h.host.openIds.empty(); }, 200));
        EXPECT_EQ(f.seq.CurrentPhase(), EscSequence::Phase::Answering);
        // Pumped while the question is open, the sequence neither sends nor gives up.
        for (int i = 0; i < 100; ++i) f.seq.Pump();
        f.h.clock.Advance(60000);
        f.seq.Pump();
        EXPECT_EQ(f.ParamFramesSent(), 0);
        EXPECT_TRUE(f.seq.Results().empty());
        ASSERT_TRUE(f.h.session.Answer(f.h.host.openIds[0], yes));
        ASSERT_TRUE(f.RunUntil([&] { return f.seq.Results().size() == 1; }));
        EXPECT_EQ(f.Outcomes(), std::vector<EscOutcome>{yes ? EscOutcome::Written : EscOutcome::Refused});
        EXPECT_EQ(f.ParamFramesSent(), yes ? 1 : 0);
        EXPECT_EQ(f.h.box.EscState().params == target, yes);
    }
}

TEST(EscSequence, APlanThatRefusesSendsNothing) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    // Returning false turns the ESC's outcome into Unfit, and the text left in reason is handed on
    // unchanged in the result.
    f.seq.Start(ESC_CAR, [](const ParamSet&, ParamSet&, std::string& reason) {
        reason = "brake: 9 is out of range.";
        return false;
    }, true);
    // No tick has run since Start, so the result must come out of Start itself.
    ASSERT_EQ(f.seq.Results().size(), 1u);  // the connected ESC was read already
    EXPECT_EQ(f.seq.Results()[0].outcome, EscOutcome::Unfit);
    EXPECT_EQ(f.seq.Results()[0].reason, "brake: 9 is out of range.");
    // These ticks give a write that was merely delayed the time to show up before the frames are
    // counted.
    f.h.RunExchangeTicks(50);
    EXPECT_EQ(f.ParamFramesSent(), 0);
}

TEST(EscSequence, AListenerThatStopsEndsTheSequence) {
    SequenceFixture f;
    ASSERT_TRUE(f.h.Connect());
    f.h.box.QueueEscs({EscWithKind(ESC_CAR)});
    // Stop is called from inside the sequence's own callback, so the sequence must bear being
    // ended while it is reporting a result.
    f.seq.SetListener([&](const EscResult&) { f.seq.Stop(); });
    f.seq.Start(ESC_CAR, f.PlanOf(f.CarTarget()), true);
    ASSERT_TRUE(f.RunUntil([&] { return !f.seq.Results().empty() && !f.seq.Running(); }));
    f.h.RunExchangeTicks(400);  // the next ESC comes and is left alone
    // With no ESC left to come, the second one did arrive. The single result is therefore due to
    // the stop and not to an ESC that never appeared.
    EXPECT_EQ(f.h.box.EscsToCome(), 0);
    EXPECT_EQ(f.seq.Results().size(), 1u);
    EXPECT_EQ(f.ParamFramesSent(), 1);
}

}  // namespace
}  // namespace quorvex::test
