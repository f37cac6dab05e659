// The exchange at rest: once the harness says so, further ticks only poll
// and change nothing, so a run that stops there ends where a run that goes
// on ends.  The fuzzer lets time pass this way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "support/firmware_like.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
const Bytes kPoll{CMD_POLL};

struct RestCase {
    const char* name;
    sim::EscConfig esc;
    bool connect;  // Connect first (else only Start)
    std::function<void(SessionHarness&)> then;
};

sim::EscConfig LoaderOnly() {
    sim::EscConfig esc;
    esc.updateOnly = true;
    return esc;
}

Bytes NonPolls(const SessionHarness& h) {
    Bytes frames;
    for (const SentFrame& f : h.sent) {
        if (f.bytes == kPoll) continue;
        frames.insert(frames.end(), f.bytes.begin(), f.bytes.end());
        frames.push_back(0xEE);  // frame border
    }
    return frames;
}

void Begin(SessionHarness& h, const RestCase& c) {
    if (c.connect) {
        ASSERT_TRUE(h.Connect());
    } else {
        h.Start();
    }
    if (c.then) c.then(h);
}

// What a run left behind that a further poll could change.
struct Outcome {
    int fired = 0;
    bool atRest = false;
    ExchangeStep step = ExchangeStep::Idle;
    bool paramsLoaded = false, escLoaderOnly = false, escConnected = false;
    std::uint8_t kind = 0, paramReplyLength = 0;
    Bytes nonPolls;
    sim::SimLinkBox::Esc esc;
    std::string status;
    std::size_t messages = 0, questions = 0;
};

// One harness at a time: each points the backups' folder at its own.
Outcome RunCase(const RestCase& c, int ticks, bool stopAtRest) {
    SessionHarness h(c.esc);
    Begin(h, c);
    Outcome o;
    o.fired = stopAtRest ? h.RunTicksUntilRest(ticks) : h.RunTicks(ticks);
    o.atRest = h.ExchangeAtRest();
    const EngineState& s = h.State();
    o.step = s.exchangeStep;
    o.paramsLoaded = s.paramsLoaded;
    o.escLoaderOnly = s.escLoaderOnly;
    o.escConnected = s.escConnected;
    o.kind = s.kind;
    o.paramReplyLength = s.paramReplyLength;
    o.nonPolls = NonPolls(h);
    o.esc = h.box.EscState();
    o.status = h.panel.Text(ids::kStatusField);
    // A backup's path names the harness's own folder, or on Windows the
    // user's one, where each run numbers its backup anew.
    const std::string backup = h.session.LastBackupPath();
    for (std::size_t at; !backup.empty() && (at = o.status.find(backup)) != std::string::npos;)
        o.status.replace(at, backup.size(), "BACKUP");
    for (std::size_t at; (at = o.status.find(h.TempFolder())) != std::string::npos;)
        o.status.replace(at, h.TempFolder().size(), "FOLDER");
    o.messages = h.host.messages.size();
    o.questions = h.host.questions.size();
    return o;
}

class ExchangeRest : public ::testing::TestWithParam<RestCase> {};

TEST_P(ExchangeRest, StoppingAtRestEndsWhereGoingOnEnds) {
    const RestCase& c = GetParam();
    const Outcome a = RunCase(c, 5000, true);
    ASSERT_LT(a.fired, 5000);
    ASSERT_TRUE(a.atRest);
    // 300 ticks more are 9 s of polls: past every silence limit of the engine.
    const Outcome b = RunCase(c, a.fired + 300, false);
    EXPECT_TRUE(b.atRest);
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.paramsLoaded, b.paramsLoaded);
    EXPECT_EQ(a.escLoaderOnly, b.escLoaderOnly);
    EXPECT_EQ(a.escConnected, b.escConnected);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.paramReplyLength, b.paramReplyLength);
    EXPECT_EQ(a.nonPolls, b.nonPolls);
    EXPECT_EQ(a.esc.params, b.esc.params);
    EXPECT_EQ(a.esc.paramWrites, b.esc.paramWrites);
    EXPECT_EQ(a.esc.image, b.esc.image);
    EXPECT_EQ(a.esc.updated, b.esc.updated);
    EXPECT_EQ(a.esc.paramReads, b.esc.paramReads);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.messages, b.messages);
    EXPECT_EQ(a.questions, b.questions);
}

TEST_P(ExchangeRest, AtRestEveryTickIsOnePollAndChangesNothing) {
    const RestCase& c = GetParam();
    SessionHarness h(c.esc);
    Begin(h, c);
    h.RunTicksUntilRest(5000);
    ASSERT_TRUE(h.ExchangeAtRest());
    const EngineState before = h.State();
    const std::size_t messages = h.host.messages.size();
    const std::string status = h.panel.Text(ids::kStatusField);
    h.ClearSent();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(h.RunTicksUntilRest(50), 1) << "tick " << i;  // at rest: one tick, never none
        ASSERT_TRUE(h.ExchangeAtRest()) << "tick " << i;
    }
    ASSERT_EQ(h.sent.size(), 100u);
    for (const SentFrame& f : h.sent) EXPECT_EQ(f.bytes, kPoll);
    EXPECT_EQ(h.State().exchangeStep, before.exchangeStep);
    EXPECT_EQ(h.State().paramsLoaded, before.paramsLoaded);
    EXPECT_EQ(h.State().escLoaderOnly, before.escLoaderOnly);
    EXPECT_EQ(h.State().kind, before.kind);
    EXPECT_EQ(h.host.messages.size(), messages);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), status);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, ExchangeRest,
    ::testing::Values(
        RestCase{"StartUp", {}, false, nullptr},
        RestCase{"StartUpOfALoader", LoaderOnly(), false, nullptr},
        RestCase{"Read", {}, true, [](SessionHarness& h) { h.session.ReadSetting(); }},
        RestCase{"ShortReplyOfAnAirEsc", EscWithKind(ESC_AIR), true,
                 [](SessionHarness& h) {
                     h.box.NextParamReplyLength(5);
                     h.session.ReadSetting();
                 }},
        RestCase{"RestoreDefaults", EscWithKind(ESC_AIR), true,
                 [](SessionHarness& h) {
                     h.box.LoadEscParams(Bytes(h.box.EscState().params.size(), 0));
                     h.session.ReadSetting();
                     h.RunTicksUntilRest(500);
                     h.session.RestoreDefaults();
                 }},
        RestCase{"Update", {}, true,
                 [](SessionHarness& h) { h.session.BeginFirmwareUpdateImage(FirmwareLikeBytes(1200)); }},
        RestCase{"UnplugAndReplug", {}, true,
                 [](SessionHarness& h) {
                     h.box.Unplug();
                     h.box.Replug();
                 }},
        RestCase{"LateReplyInjected", {}, true,
                 [](SessionHarness& h) { h.hid.InjectInput(h.box.EscState().params); }},
        RestCase{"SilentPolls", {}, true, [](SessionHarness& h) { h.box.SilentForPolls(20); }},
        RestCase{"EscGoneAndBack", {}, true, [](SessionHarness& h) { h.box.SilentForPolls(60); }}),
    [](const ::testing::TestParamInfo<RestCase>& i) { return std::string(i.param.name); });

TEST(ExchangeRest, NotAtRestWhileSomethingWaits) {
    SessionHarness h;
    EXPECT_FALSE(h.ExchangeAtRest());  // not started
    ASSERT_TRUE(h.Connect());
    h.RunTicksUntilRest(100);
    ASSERT_TRUE(h.ExchangeAtRest());

    h.hid.InjectInput({RSP_PRESENT});
    EXPECT_FALSE(h.ExchangeAtRest());  // a report to be read
    h.RunTicksUntilRest(100);
    ASSERT_TRUE(h.ExchangeAtRest());

    h.box.InjectOversizeCountReport();
    EXPECT_FALSE(h.ExchangeAtRest());  // a report behind the poll's answer
    h.RunTicksUntilRest(100);
    ASSERT_TRUE(h.ExchangeAtRest());

    h.session.ReadSetting();
    EXPECT_FALSE(h.ExchangeAtRest());
    h.RunTicksUntilRest(100);
    ASSERT_TRUE(h.ExchangeAtRest());

    h.host.holdAnswers = true;
    h.session.ImportData();
    EXPECT_FALSE(h.ExchangeAtRest());  // its file dialog is open
    ASSERT_EQ(h.host.openIds.size(), 1u);
    h.session.FileChosen(h.host.openIds.front(), std::nullopt);
    h.host.holdAnswers = false;
    h.RunTicksUntilRest(100);
    ASSERT_TRUE(h.ExchangeAtRest());

    h.box.DetachEsc();
    h.RunTicks(2);  // the answer to the poll before, then silence
    EXPECT_FALSE(h.ExchangeAtRest());  // the last poll went unanswered
    h.box.AttachEsc({});
    h.RunTicksUntilRest(100);
    ASSERT_TRUE(h.ExchangeAtRest());

    h.box.Unplug();
    h.RunTicks(1);
    EXPECT_FALSE(h.ExchangeAtRest());  // the box is gone: retries to open it
}

}  // namespace
}  // namespace quorvex::test
