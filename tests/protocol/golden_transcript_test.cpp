// The wire, pinned: for each ESC kind, every frame sent and every reply
// received, with the clock's time, from the start through a read, a write of
// one changed value and the update of a 1,025-byte image, compared against
// the transcripts read_write_update_KIND in tests/protocol/transcripts/ (see
// support/wire_transcript.h, which also says how to record them anew).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/session_events.h"
#include "support/session_harness.h"
#include "support/wire_transcript.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The image the update sends: no two blocks alike, so a block out of order shows.
Bytes Image() {
    Bytes image(1025);
    std::uint32_t state = 12345;
    for (std::uint8_t& b : image) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return image;
}

struct Recorder final : SessionEvents {
    ParamSet last;
    std::vector<int> percents;
    void ParamReplyRead(const ParamReply& read) override { last = read.set; }
    void UpdateProgress(int percent) override { percents.push_back(percent); }
};

struct Recording {
    std::vector<std::string> lines;
    std::vector<int> percents;
};

// Connect, Read Setting, one value changed and sent, then the update; each
// step waits until the engine polls again with the parameters loaded.
Recording Record(std::uint8_t kind) {
    Recording run;
    SessionHarness h(EscWithKind(kind));
    Recorder events;
    h.session.SetEvents(&events);
    WireTranscript wire(h);
    const auto settled = [&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; };

    wire.Step("connect");
    EXPECT_TRUE(h.Connect());

    wire.Step("read");
    h.session.ReadSetting();
    EXPECT_TRUE(h.RunUntil([&] { return h.Step() != ExchangeStep::ParamRead && settled(); }));

    wire.Step("write");
    ParamSet set = events.last;
    bool changed = false;
    for (ParamValue& value : set.values) {
        if (value.items.size() < 2 || value.index < 0) continue;
        SetParamValue(value, (value.index + 1) % static_cast<int>(value.items.size()));
        changed = true;
        break;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(h.session.SendParamSet(set), CommandResult::Started);
    EXPECT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && settled(); }));

    wire.Step("update");
    EXPECT_EQ(h.session.BeginFirmwareUpdateImage(Image()), CommandResult::Started);
    EXPECT_TRUE(h.RunUntil([&] { return !h.session.UpdateUnderWay() && settled(); }));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    EXPECT_TRUE(h.host.messages.empty());

    run.lines = wire.Lines();
    run.percents = events.percents;
    return run;
}

struct GoldenCase {
    std::uint8_t kind;
    const char* transcript;
    std::vector<int> percents;
};

class GoldenTranscript : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTranscript, WireMatchesTheTranscript) {
    const GoldenCase& c = GetParam();
    const Recording run = Record(c.kind);
    EXPECT_TRUE(MatchesGolden(c.transcript, run.lines));
    EXPECT_EQ(run.percents, c.percents);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GoldenTranscript,
    ::testing::Values(GoldenCase{ESC_AIR, "read_write_update_air", {0, 49, 100}},
                      GoldenCase{ESC_CAR, "read_write_update_car", {0, 49, 100}},
                      GoldenCase{ESC_CAR_TURBO, "read_write_update_car_turbo", {0, 49, 100}},
                      GoldenCase{ESC_AIR_BEC, "read_write_update_air_bec", {0, 49, 100}},
                      GoldenCase{ESC_MULTI, "read_write_update_multi", {0, 49, 100}}));

}  // namespace
}  // namespace quorvex::test
