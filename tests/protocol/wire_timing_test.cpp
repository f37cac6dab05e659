// The wire with its timing, frame by frame on the manual clock, for the
// exchanges that wait between frames: a write with its read-back, a restore
// of the defaults, a read repeated after a reply of the wrong length, and
// firmware updates of an air and a car ESC.  Each run must reproduce the
// recorded transcript in wire_timing/ exactly: every frame either way, its
// bytes and the millisecond it went out or came in.  Set
// QUORVEX_RECORD_WIRE=1 to write the transcripts anew from this build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/frames.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Long frames (image blocks) are written as their length and an FNV-1a hash.
std::string Describe(const std::uint8_t* bytes, std::uint32_t count) {
    char buffer[32];
    std::string out;
    if (count <= 24) {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::snprintf(buffer, sizeof buffer, "%s%02X", i == 0 ? "" : " ", bytes[i]);
            out += buffer;
        }
        return out;
    }
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 16777619u;
    std::snprintf(buffer, sizeof buffer, "%u bytes fnv %08X", count, hash);
    return buffer;
}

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

std::string Transcript(const Scenario& scenario) {
    SessionHarness h(EscWithKind(scenario.kind));
    std::ostringstream out;
    h.session.SetTrace([&](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
        out << h.clock.NowMs() << (outgoing ? " > " : " < ") << Describe(bytes, count) << "\n";
    });
    h.Start();
    scenario.run(h);
    h.session.SetTrace(nullptr);
    return out.str();
}

std::string TranscriptPath(const Scenario& scenario) {
    return std::string(QUORVEX_SOURCE_DIR) + "/tests/protocol/wire_timing/" + scenario.name + ".txt";
}

class WireTiming : public ::testing::TestWithParam<Scenario> {};

TEST_P(WireTiming, MatchesTheRecordedTranscript) {
    const Scenario& scenario = GetParam();
    const std::string actual = Transcript(scenario);
    ASSERT_FALSE(actual.empty());
    const char* record = std::getenv("QUORVEX_RECORD_WIRE");
    if (record != nullptr && std::string(record) == "1") {
        std::ofstream(TranscriptPath(scenario), std::ios::binary | std::ios::trunc) << actual;
        return;
    }
    std::ifstream in(TranscriptPath(scenario), std::ios::binary);
    ASSERT_TRUE(in.good()) << TranscriptPath(scenario);
    std::stringstream expected;
    expected << in.rdbuf();
    // Line by line, so that a failure names the first frame that moved.
    std::istringstream a(actual), e(expected.str());
    std::string lineA, lineE;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE) break;
        ASSERT_EQ(moreA ? lineA : "<end>", moreE ? lineE : "<end>") << scenario.name << " line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Exchanges, WireTiming, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return i.param.name; });

}  // namespace
}  // namespace quorvex::test
