// The wire with its timing, frame by frame on the manual clock, for the
// exchanges that wait between frames: a write with its read-back, a restore
// of the defaults, a read repeated after a reply of the wrong length, and
// firmware updates of an air and a car ESC.  Each run must reproduce its
// transcript in tests/protocol/transcripts/ exactly: every frame either way,
// its bytes and the millisecond it went out or came in (see
// support/wire_transcript.h, which also says how to record them anew).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/frames.h"
#include "support/session_harness.h"
#include "support/wire_transcript.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Scenario {
    const char* name;
    std::uint8_t kind;
    std::function<void(SessionHarness&)> run;  // after the start, until the exchange is over
};

bool Settled(SessionHarness& h) {
    return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling && !h.session.UpdateUnderWay() &&
           !h.session.WriteAwaitingReadBack();
}

void Connected(SessionHarness& h) { ASSERT_TRUE(h.RunUntil([&] { return Settled(h); })); }

void Finish(SessionHarness& h) {
    ASSERT_TRUE(h.RunUntil([&] { return Settled(h); }, 20000));
    h.RunExchangeTicks(5);
}

Bytes Image(std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return image;
}

std::function<void(SessionHarness&)> Update(std::size_t size) {
    return [size](SessionHarness& h) {
        Connected(h);
        ASSERT_EQ(h.session.BeginFirmwareUpdateImage(Image(size)), CommandResult::Started);
        Finish(h);
    };
}

const Scenario kScenarios[] = {
    {"send_setting_car", ESC_CAR,
     [](SessionHarness& h) {
         Connected(h);
         ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
         Finish(h);
     }},
    {"send_setting_air", ESC_AIR,
     [](SessionHarness& h) {
         Connected(h);
         ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
         Finish(h);
     }},
    {"restore_defaults_multi", ESC_MULTI,
     [](SessionHarness& h) {
         Connected(h);
         ASSERT_EQ(h.session.RestoreDefaults(), CommandResult::Started);
         Finish(h);
     }},
    {"restore_defaults_car", ESC_CAR,
     [](SessionHarness& h) {
         Connected(h);
         ASSERT_EQ(h.session.RestoreDefaults(), CommandResult::Started);
         Finish(h);
     }},
    {"read_wrong_length_air", ESC_AIR,
     [](SessionHarness& h) {
         Connected(h);
         h.box.NextParamReplyLength(5);
         h.session.ReadSetting();
         Finish(h);
     }},
    {"read_wrong_length_car", ESC_CAR,
     [](SessionHarness& h) {
         Connected(h);
         h.box.NextParamReplyLength(5);
         h.session.ReadSetting();
         Finish(h);
     }},
    {"update_1025_air", ESC_AIR, Update(1025)},
    {"update_65535_air", ESC_AIR, Update(65535)},
    {"update_1025_car", ESC_CAR, Update(1025)},
    {"update_65535_car", ESC_CAR, Update(65535)},
};

std::vector<std::string> Transcript(const Scenario& scenario) {
    SessionHarness h(EscWithKind(scenario.kind));
    WireTranscript wire(h);
    h.Start();
    scenario.run(h);
    return wire.Lines();
}

class WireTiming : public ::testing::TestWithParam<Scenario> {};

TEST_P(WireTiming, MatchesTheRecordedTranscript) {
    const Scenario& scenario = GetParam();
    const std::vector<std::string> actual = Transcript(scenario);
    ASSERT_FALSE(actual.empty());
    EXPECT_TRUE(MatchesGolden(scenario.name, actual));
}

INSTANTIATE_TEST_SUITE_P(Exchanges, WireTiming, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return i.param.name; });

}  // namespace
}  // namespace quorvex::test
