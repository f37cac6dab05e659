// The exchange engine against the simulated link box and ESC, tick by tick:
// link identification, polling, the ESC coming and going, the version query.
#include <gtest/gtest.h>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

const std::vector<std::uint8_t> kPoll{CMD_POLL};
const std::vector<std::uint8_t> kGetVersion{CMD_GET_VERSION};

// Runs exchange ticks one at a time until the step was seen, recording the steps.
std::vector<ExchangeStep> StepTrace(SessionHarness& h, int ticks) {
    std::vector<ExchangeStep> steps;
    for (int i = 0; i < ticks && h.RunExchangeTicks(1) == 1; ++i) {
        if (steps.empty() || steps.back() != h.Step()) steps.push_back(h.Step());
    }
    return steps;
}

TEST(EngineCycle, ConnectsReadsVersionAndParametersThenPolls) {
    SessionHarness h;
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::LinkIdent; }));
    EXPECT_EQ(StepTrace(h, 6), (std::vector<ExchangeStep>{ExchangeStep::Polling, ExchangeStep::VersionQuery,
                                                         ExchangeStep::ParamRead, ExchangeStep::Polling}));
    const EngineState& s = h.State();
    EXPECT_TRUE(s.linkReady);
    EXPECT_TRUE(s.escConnected);
    EXPECT_TRUE(s.paramsLoaded);
    EXPECT_EQ(s.kind, ESC_CAR);
    EXPECT_EQ(s.paramReplyLength, 11);
    EXPECT_EQ(h.panel.Text(ids::kLinkVersionField), "V2.01_ 5039");
    EXPECT_EQ(h.panel.Text(ids::kEscVersionField), "V1.05_120309");
    ASSERT_FALSE(h.Text("okey").empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("okey"));
    EXPECT_TRUE(h.host.messages.empty());
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);

    // Idle: one poll per tick, nothing else.
    h.ClearSent();
    EXPECT_EQ(h.RunExchangeTicks(5), 5);
    ASSERT_EQ(h.sent.size(), 5u);
    for (const SentFrame& f : h.sent) EXPECT_EQ(f.bytes, kPoll);
    EXPECT_EQ(h.box.EscState().versionQueries, 1);
    EXPECT_EQ(h.box.EscState().paramReads, 1);
}

TEST(EngineCycle, LinkWithoutVersionReplyWaitsAndSendsNothing) {
    SessionHarness h;
    h.box.DetachEsc();
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::LinkIdent; }));
    // The box answers its connect report at once; without the ESC the engine
    // then polls for ever, without a message and without declaring anything.
    EXPECT_EQ(h.RunExchangeTicks(60), 60);
    EXPECT_TRUE(h.State().linkReady);
    EXPECT_FALSE(h.State().escConnected);
    EXPECT_TRUE(h.State().escGone);
    EXPECT_TRUE(h.host.messages.empty());
    EXPECT_EQ(h.LastSent(), kPoll);
}

TEST(EngineCycle, EscDeclaredGoneInThe52ndSilentTickAndReadAgainOnReturn) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    const std::string version = h.panel.Text(ids::kEscVersionField);
    h.box.SetSilent(true);
    // Ticks until the first one without an answer.
    ASSERT_TRUE(h.RunUntil([&] { return h.State().retryCount == 1; }));
    const int repaints = h.host.repaints;
    EXPECT_EQ(h.RunExchangeTicks(50), 50);  // 51 silent ticks
    EXPECT_EQ(h.State().retryCount, 51);
    EXPECT_FALSE(h.State().escGone);
    EXPECT_TRUE(h.State().escConnected);
    EXPECT_FALSE(h.State().paramsLoaded);  // to be read anew since the fifth silent poll

    EXPECT_EQ(h.RunExchangeTicks(1), 1);  // the 52nd
    EXPECT_FALSE(h.State().escConnected);
    EXPECT_FALSE(h.State().paramsLoaded);
    EXPECT_TRUE(h.State().escGone);
    EXPECT_GT(h.host.repaints, repaints);

    EXPECT_EQ(h.RunExchangeTicks(20), 20);
    EXPECT_TRUE(h.State().escGone);       // stays
    EXPECT_EQ(h.State().retryCount, 51);  // silent polls are no longer counted
    EXPECT_EQ(h.LastSent(), kPoll);
    EXPECT_EQ(h.panel.Text(ids::kEscVersionField), version);  // never cleared
    EXPECT_TRUE(h.host.messages.empty());

    const int queries = h.box.EscState().versionQueries;
    h.box.SetSilent(false);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_TRUE(h.State().escConnected);
    EXPECT_FALSE(h.State().escGone);
    EXPECT_EQ(h.State().retryCount, 0);
    EXPECT_EQ(h.box.EscState().versionQueries, queries + 1);
}

TEST(EngineCycle, ShortVersionReplyGoesBackToPollingWithoutMessage) {
    SessionHarness h;
    h.box.NextVersionReplyLength(5);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::LinkIdent; }));
    EXPECT_EQ(StepTrace(h, 8), (std::vector<ExchangeStep>{ExchangeStep::Polling, ExchangeStep::VersionQuery,
                                                         ExchangeStep::Polling, ExchangeStep::VersionQuery,
                                                         ExchangeStep::ParamRead, ExchangeStep::Polling}));
    EXPECT_EQ(h.box.EscState().versionQueries, 2);
    EXPECT_TRUE(h.State().paramsLoaded);
    EXPECT_TRUE(h.host.messages.empty());
}

// Replies of 0 and of more than 7 bytes both count as no answer.
class UnansweredVersion : public ::testing::TestWithParam<int> {};

TEST_P(UnansweredVersion, OneMessageAfter21QueriesThenPolling) {
    SessionHarness h;
    const int replyLength = GetParam();
    // Every version query gets the bad reply (the setting holds for one query).
    h.box.NextVersionReplyLength(replyLength);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::VersionQuery; }));
    for (int ticks = 0; h.host.messages.empty() && ticks < 40; ++ticks) {
        h.box.NextVersionReplyLength(replyLength);
        h.RunExchangeTicks(1);
    }
    h.box.NextVersionReplyLength(kVersionReplyLength);
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, "Failed to get ESC Version");
    EXPECT_EQ(h.host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(h.host.messages[0].exchangeTimerRunning);
    EXPECT_FALSE(h.State().escConnected);
    EXPECT_EQ(h.State().retryCount, 0);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.LastSent(), kPoll);
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);

    int queries = 0;
    for (const SentFrame& f : h.sent) queries += f.bytes == kGetVersion ? 1 : 0;
    EXPECT_EQ(queries, 21);

    // Afterwards polling goes on; a sound ESC is read normally.
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded; }, 200));
    EXPECT_EQ(h.host.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lengths, UnansweredVersion, ::testing::Values(0, 8),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "Bytes" + std::to_string(i.param);
                         });

// The message comes from the language file, in the language shown.
TEST(UnansweredVersionText, ComesInChineseWhenChineseIsShown) {
    SessionHarness h;
    h.box.NextVersionReplyLength(0);
    h.Start();
    h.session.ChooseLanguage(1);
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::VersionQuery; }));
    for (int ticks = 0; h.host.messages.empty() && ticks < 40; ++ticks) {
        h.box.NextVersionReplyLength(0);
        h.RunExchangeTicks(1);
    }
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text,  // 获取电调版本失败
              "\xE8\x8E\xB7\xE5\x8F\x96\xE7\x94\xB5\xE8\xB0\x83\xE7\x89\x88\xE6\x9C\xAC\xE5\xA4\xB1\xE8\xB4\xA5");
}

TEST(EngineCycle, UpdateOnlyAnswerGreysThePanelAndKeepsPolling) {
    sim::EscConfig esc;
    esc.updateOnly = true;
    SessionHarness h(esc);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().escConnected; }));
    EXPECT_EQ(h.RunExchangeTicks(10), 10);
    EXPECT_TRUE(h.State().escConnected);
    EXPECT_FALSE(h.State().paramsLoaded);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.LastSent(), kPoll);
    EXPECT_EQ(h.box.EscState().versionQueries, 0);
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kMotorTimingList, ids::kBrakeList,
                   ids::kMotorTimingLabel, ids::kBattTypeList}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(h.panel.IsEnabled(id));
    }
    EXPECT_TRUE(h.panel.IsEnabled(ids::kUpdateButton));
}

TEST(EngineCycle, RemovalOfTheBoxStopsEverything) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.box.Unplug();
    const std::size_t received = h.box.ReceivedStream().size();
    EXPECT_EQ(h.RunTicks(10), 0);  // the notice is handled, then no timer runs
    EXPECT_FALSE(h.timers.IsRunning(TIMER_EXCHANGE));
    EXPECT_FALSE(h.State().linkReady);
    EXPECT_FALSE(h.State().escConnected);
    EXPECT_FALSE(h.State().paramsLoaded);
    EXPECT_EQ(h.box.ReceivedStream().size(), received);
    EXPECT_TRUE(h.host.messages.empty());

    // Plugged in again, the engine starts over at link identification.
    h.box.Replug();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_TRUE(h.State().linkReady);
}

}  // namespace
}  // namespace quorvex::test
