// Parameter read and write-back against the simulated ESC: the read step's
// repeats, the settle step, and Read / Send / Restore end to end per kind.
#include <gtest/gtest.h>

#include "files/param_file.h"
#include "base/frames.h"
#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

const std::vector<std::uint8_t> kRead{CMD_READ_PARAMS};
const std::vector<std::uint8_t> kPoll{CMD_POLL};

struct ShortReplyCase {
    std::uint8_t kind;
    int replyLength;      // what the ESC answers to the first read
    std::uint32_t pause;  // ms between the tick that took the reply and the repeated request
};

class ShortParamReply : public ::testing::TestWithParam<ShortReplyCase> {};

TEST_P(ShortParamReply, RepeatsTheReadAndAcceptsTheRightLength) {
    const ShortReplyCase c = GetParam();
    SessionHarness h(EscWithKind(c.kind));
    h.box.NextParamReplyLength(c.replyLength);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::ParamRead; }));
    const int reads = h.box.EscState().paramReads;
    const std::size_t before = h.sent.size();

    ASSERT_EQ(h.RunExchangeTicks(1), 1);  // takes the short reply (or none)
    const std::uint32_t replyTickMs = h.TickStartMs();
    EXPECT_EQ(h.Step(), ExchangeStep::ParamRead);
    EXPECT_FALSE(h.State().paramsLoaded);
    ASSERT_TRUE(h.RunUntil([&] { return h.sent.size() > before; }, 5));
    EXPECT_EQ(h.sent[before].bytes, kRead);
    EXPECT_EQ(h.sent[before].atMs - replyTickMs, c.pause);
    EXPECT_EQ(h.box.EscState().paramReads, reads + 1);

    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded; }, 2));
    EXPECT_EQ(h.State().paramReplyLength, ParamReplyLengthFor(c.kind));
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.LastSent(), kPoll);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShortParamReply,
                         ::testing::Values(ShortReplyCase{ESC_CAR_TURBO, 13, 0},
                                           ShortReplyCase{ESC_CAR, 12, 0},
                                           ShortReplyCase{ESC_AIR, 10, 100},
                                           ShortReplyCase{ESC_AIR_BEC, 11, 100},
                                           ShortReplyCase{ESC_MULTI, 5, 100},
                                           // no reply at all: the request again at once
                                           ShortReplyCase{ESC_AIR, 0, 0}),
                         [](const ::testing::TestParamInfo<ShortReplyCase>& i) {
                             return "Kind" + std::to_string(i.param.kind) + "Reply" +
                                    std::to_string(i.param.replyLength);
                         });

TEST(ParamExchange, UnknownKindAcceptsAnyReplyButRefusesWrites) {
    SessionHarness h(EscWithKind(7));
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(h.State().kind, 7);
    EXPECT_EQ(h.State().paramReplyLength, h.box.EscState().params.size());
    // "OK" over empty lists would say nothing; the kind is named instead.
    EXPECT_EQ(h.panel.Text(ids::kStatusField),
              "This tool does not know ESC kind 7; its parameters cannot be shown.");

    // No parameter block: nothing to send, and saying "okey" after a poll would be false.
    h.ClearSent();
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::NoParamSet);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("noParamsShown"));
    EXPECT_EQ(h.session.RestoreDefaults(), CommandResult::NoDefaults);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("noDefaults"));
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_TRUE(h.host.messages.empty());
    EXPECT_TRUE(h.box.EscState().paramWrites.empty());
}

TEST(ParamExchange, SettleStepWaits20TicksAndOneSecondThenReadsBack) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.presenter.SendSetting();
    ASSERT_FALSE(h.Text("sending").empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("sending"));
    EXPECT_EQ(h.Step(), ExchangeStep::Settle);
    EXPECT_EQ(h.RunExchangeTicks(19), 19);
    EXPECT_EQ(h.Step(), ExchangeStep::Settle);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("sending"));

    const std::size_t sent = h.sent.size();
    EXPECT_EQ(h.RunExchangeTicks(1), 1);  // the 20th
    const std::uint32_t lastSettleMs = h.TickStartMs();
    EXPECT_EQ(h.sent.size(), sent);  // the read-back waits a second, the window's thread does not
    EXPECT_EQ(h.Step(), ExchangeStep::Settle);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("sending"));

    // The next tick comes exactly then, sends the request and takes the
    // reply already there (the simulated ESC answers at once).
    EXPECT_EQ(h.RunExchangeTicks(1), 1);
    ASSERT_GT(h.sent.size(), sent);
    EXPECT_EQ(h.sent[sent].bytes, kRead);
    EXPECT_EQ(h.sent[sent].atMs - lastSettleMs, 1000u);
    EXPECT_EQ(h.State().settleTicks, 0);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("okey"));
}

// While the lists are empty (a write settling, a read-back that never came,
// an import that left a list without a value) Send Setting would send the
// kind's defaults in their place: it sends nothing and says why.
TEST(ParamExchange, SendWithEmptyListsSendsNothing) {
    enum class Empty { SecondClick, FailedReadBack, ImportedNothing, ImportedOneEmpty };
    for (Empty why : {Empty::SecondClick, Empty::FailedReadBack, Empty::ImportedNothing, Empty::ImportedOneEmpty}) {
        SCOPED_TRACE(static_cast<int>(why));
        SessionHarness h(EscWithKind(ESC_CAR));
        ASSERT_TRUE(h.Connect());
        h.panel.ListSelect(ids::kBrakeList, 2);  // the user's change: brake force 2 (default 4)
        ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
        const int writes = static_cast<int>(h.box.EscState().paramWrites.size());
        if (why == Empty::SecondClick) {
            EXPECT_EQ(h.RunExchangeTicks(10), 10);
        } else if (why == Empty::FailedReadBack) {
            h.box.SetParamReplyLength(10);
            EXPECT_EQ(h.RunExchangeTicks(40), 40);
            ASSERT_EQ(h.Step(), ExchangeStep::ParamRead);
        } else {
            ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
            // Every list without a value, or only the first (position 0xFF).
            std::vector<std::uint8_t> positions(15, why == Empty::ImportedNothing ? 0xFF : 0x00);
            positions[0] = 0xFF;
            ASSERT_TRUE(h.ImportFromFile(h.WriteTempFile("unset.cfg", positions)));
        }
        const ExchangeStep step = h.Step();
        // A write settling or its read-back under way is refused as such.
        const bool imported = why == Empty::ImportedNothing || why == Empty::ImportedOneEmpty;
        const CommandResult reason = imported ? CommandResult::NoParamSet : CommandResult::NotNow;
        const char* key = why == Empty::ImportedNothing    ? "noParamsShown"
                          : why == Empty::ImportedOneEmpty ? "someListsEmpty"
                                                           : "busyReadBack";
        EXPECT_EQ(h.presenter.SendSetting(), reason);
        EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text(key));
        EXPECT_EQ(h.Step(), step);
        EXPECT_EQ(static_cast<int>(h.box.EscState().paramWrites.size()), writes);
        EXPECT_EQ(h.box.EscState().params[3], 2);  // the brake force stays the user's
    }
}

// The set the engine reports, changed and handed back, is what the ESC stores;
// a set the connected ESC cannot take sends nothing.
TEST(ParamExchange, ReportedSetChangedAndSentIsStored) {
    struct Recorder final : SessionEvents {
        ParamSet last;
        void ParamReplyRead(const ParamReply& read) override { last = read.set; }
    };
    enum class Set { Changed, OtherKind, ListWithoutPosition };
    for (Set which : {Set::Changed, Set::OtherKind, Set::ListWithoutPosition}) {
        SCOPED_TRACE(static_cast<int>(which));
        SessionHarness h(EscWithKind(ESC_CAR));
        Recorder events;
        h.session.SetEvents(&events);
        ASSERT_TRUE(h.Connect());
        ParamSet set = events.last;
        ASSERT_EQ(set.kind, ESC_CAR);
        ASSERT_EQ(set.values[3].key, "brakeitems");
        SetParamValue(set.values[3], 6);
        if (which == Set::OtherKind) set.kind = ESC_CAR_TURBO;
        if (which == Set::ListWithoutPosition) SetParamValue(set.values[0], -1);
        const std::vector<std::uint8_t> before = h.box.EscState().params;
        if (which != Set::Changed) {
            EXPECT_EQ(h.session.SendParamSet(set), CommandResult::NoParamSet);
            EXPECT_EQ(h.RunExchangeTicks(40), 40);
            EXPECT_EQ(h.box.EscState().params, before);
            continue;
        }
        ASSERT_EQ(h.session.SendParamSet(set), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
        EXPECT_EQ(h.panel.ListSelection(ids::kBrakeList), 6);
        std::vector<std::uint8_t> expected = before;
        expected[3] = 6;
        EXPECT_EQ(h.box.EscState().params, expected);
        EXPECT_TRUE(h.session.LastWriteCheck().Differing().empty());
        EXPECT_EQ(events.last.values[3].index, 6);  // the read-back is reported too
    }
}

TEST(ParamExchange, WriteIsCheckedAgainstItsReadBack) {
    SessionHarness h(EscWithKind(ESC_CAR));
    ASSERT_TRUE(h.Connect());
    h.box.ClampStoredByte(3, 1);
    h.panel.ListSelect(ids::kBrakeList, 5);
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    EXPECT_EQ(h.session.LastWriteCheck().serial, 0);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
    const WriteCheck& check = h.session.LastWriteCheck();
    EXPECT_EQ(check.sent[3], 5);
    EXPECT_EQ(check.readBack, h.box.EscState().params);
    EXPECT_EQ(check.Differing(), std::vector<int>{3});
    EXPECT_FALSE(check.restore);
}

TEST(ParamExchange, ReadSettingShowsReadingThenOkey) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.ClearSent();
    h.session.ReadSetting();
    ASSERT_FALSE(h.Text("reading").empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("reading"));
    EXPECT_EQ(h.Step(), ExchangeStep::ParamRead);
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].bytes, kRead);
    EXPECT_TRUE(h.timers.IsRunning(TIMER_EXCHANGE));
    EXPECT_EQ(h.RunExchangeTicks(1), 1);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("okey"));
}

// Commands refused while the link box or the ESC is missing.
enum class Command { Read, Send, Restore, Update };

void RunCommand(SessionHarness& h, Command c) {
    switch (c) {
    case Command::Read: h.session.ReadSetting(); break;
    case Command::Send: h.presenter.SendSetting(); break;
    case Command::Restore: h.session.RestoreDefaults(); break;
    case Command::Update: h.session.EscUpdate(); break;
    }
}

class RefusedCommand : public ::testing::TestWithParam<std::tuple<Command, bool>> {};

TEST_P(RefusedCommand, OnlyShowsTheMessage) {
    const auto [command, linkOpen] = GetParam();
    SessionHarness h;
    h.box.DetachEsc();
    h.Start();
    if (linkOpen) {
        ASSERT_TRUE(h.RunUntil([&] { return h.State().linkReady; }));
    }
    const ExchangeStep step = h.Step();
    const bool timerRunning = h.timers.IsRunning(TIMER_EXCHANGE);
    const std::string status = h.panel.Text(ids::kStatusField);
    h.ClearSent();

    RunCommand(h, command);
    ASSERT_EQ(h.host.messages.size(), 1u);
    ASSERT_FALSE(h.Text("linkNoEstablished").empty());
    EXPECT_EQ(h.host.messages[0].text, h.Text("linkNoEstablished"));
    EXPECT_EQ(h.host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_TRUE(h.host.fileRequests.empty());
    EXPECT_EQ(h.Step(), step);
    EXPECT_EQ(h.timers.IsRunning(TIMER_EXCHANGE), timerRunning);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), status);
    if (linkOpen) {  // polling goes on
        EXPECT_EQ(h.RunExchangeTicks(1), 1);
        EXPECT_EQ(h.LastSent(), kPoll);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedCommand,
                         ::testing::Combine(::testing::Values(Command::Read, Command::Send,
                                                              Command::Restore, Command::Update),
                                            ::testing::Bool()));

// End to end per kind: change the braking list, send, read back; then restore.
struct KindCase {
    std::uint8_t kind;
    int brakeByte;  // frame byte that carries the braking list
    int (*encode)(int index);
    std::vector<std::uint8_t> defaults;  // the kind's default frame
};

int Plain(int index) { return index; }
int OddTimesTwo(int index) { return 2 * index + 1; }

class KindEndToEnd : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindEndToEnd, SendReadBackAndRestore) {
    const KindCase& c = GetParam();
    SessionHarness h(EscWithKind(c.kind));
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(h.State().kind, c.kind);
    EXPECT_EQ(h.State().paramReplyLength, ParamReplyLengthFor(c.kind));
    const int count = h.panel.ListCount(ids::kBrakeList);
    const int selected = h.panel.ListSelection(ids::kBrakeList);
    ASSERT_GE(count, 2);
    ASSERT_GE(selected, 0);
    if (c.kind == ESC_CAR_TURBO) {
        EXPECT_GT(h.panel.ListCount(ids::kTurboTimingList), 0);
    }

    // What the ESC must store: its bytes with the braking byte changed.
    const int changed = (selected + 1) % count;
    std::vector<std::uint8_t> expected{kParamLead};
    const std::vector<std::uint8_t> before = h.box.EscState().params;
    expected.insert(expected.end(), before.begin(), before.end());
    expected.push_back(kParamTrailer);
    expected[static_cast<std::size_t>(c.brakeByte)] = static_cast<std::uint8_t>(c.encode(changed));

    h.panel.ListSelect(ids::kBrakeList, changed);
    h.presenter.SendSetting();
    EXPECT_EQ(h.panel.ListCount(ids::kBrakeList), 0);  // emptied until the read-back
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    ASSERT_EQ(h.box.EscState().paramWrites.size(), 1u);
    EXPECT_EQ(h.box.EscState().paramWrites[0], expected);
    EXPECT_EQ(h.panel.ListSelection(ids::kBrakeList), changed);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("okey"));

    h.session.RestoreDefaults();
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("sending"));
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    ASSERT_EQ(h.box.EscState().paramWrites.size(), 2u);
    EXPECT_EQ(h.box.EscState().paramWrites[1], c.defaults);
    EXPECT_EQ(h.panel.ListSelection(ids::kBrakeList), selected);  // back to the defaults
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindEndToEnd,
    ::testing::Values(
        KindCase{ESC_AIR, 1, Plain,
                 {0xF2, 0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C, 0xD1}},
        KindCase{ESC_CAR, 4, Plain,
                 {0xF2, 0x03, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01, 0xD1}},
        KindCase{ESC_CAR_TURBO, 4, Plain,
                 {0xF2, 0x06, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01, 0x04,
                  0x05, 0x04, 0xD1}},
        KindCase{ESC_AIR_BEC, 1, Plain,
                 {0xF2, 0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C, 0x00,
                  0xD1}},
        KindCase{ESC_MULTI, 1, OddTimesTwo, {0xF2, 0x03, 0x01, 0x01, 0x01, 0x19, 0xE4, 0xD1}}));

}  // namespace
}  // namespace quorvex::test
