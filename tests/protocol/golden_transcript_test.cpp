// The wire, pinned: for each ESC kind, every frame sent and every reply
// received, with the clock's time, from the start through a read, a write of
// one changed value and the update of a 1,025-byte image, compared against
// transcripts written out below.  A change to the engine that moves a frame
// or a pause shows here as the first line that differs.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/session_events.h"
#include "protocol/golden_transcripts.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Frames longer than this are written as their length and FNV-1a hash.
constexpr std::size_t kLongestLiteralFrame = 32;

std::uint32_t Fnv1a(const std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= 16777619u;
    }
    return hash;
}

std::string Line(std::uint32_t atMs, bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
    char head[32];
    std::snprintf(head, sizeof head, "%6u %c ", static_cast<unsigned>(atMs), outgoing ? '>' : '<');
    std::string line = head;
    if (count > kLongestLiteralFrame) {
        char summary[48];
        std::snprintf(summary, sizeof summary, "[%u bytes fnv %08x]", static_cast<unsigned>(count),
                      static_cast<unsigned>(Fnv1a(bytes, count)));
        return line + summary;
    }
    static const char kHex[] = "0123456789abcdef";
    for (std::uint32_t i = 0; i < count; ++i) {
        line += kHex[bytes[i] >> 4];
        line += kHex[bytes[i] & 0xF];
    }
    return line;
}

std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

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
    h.session.SetTrace([&](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
        run.lines.push_back(Line(h.clock.NowMs(), outgoing, bytes, count));
    });
    const auto settled = [&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; };

    run.lines.push_back("connect");
    EXPECT_TRUE(h.Connect());

    run.lines.push_back("read");
    h.session.ReadSetting();
    EXPECT_TRUE(h.RunUntil([&] { return h.Step() != ExchangeStep::ParamRead && settled(); }));

    run.lines.push_back("write");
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

    run.lines.push_back("update");
    EXPECT_EQ(h.session.BeginFirmwareUpdateImage(Image()), CommandResult::Started);
    EXPECT_TRUE(h.RunUntil([&] { return !h.session.UpdateUnderWay() && settled(); }));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    EXPECT_TRUE(h.host.messages.empty());

    h.session.SetTrace(nullptr);
    run.percents = events.percents;
    return run;
}

struct GoldenCase {
    std::uint8_t kind;
    const char* transcript;
    std::vector<int> percents;
};

class GoldenTranscript : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTranscript, WireMatchesLiteralTranscript) {
    const GoldenCase& c = GetParam();
    const Recording run = Record(c.kind);
    const std::vector<std::string> expected = SplitLines(c.transcript);
    std::size_t i = 0;
    while (i < expected.size() && i < run.lines.size() && expected[i] == run.lines[i]) ++i;
    if (i < expected.size() || i < run.lines.size()) {
        ADD_FAILURE() << "transcript differs first at line " << i << " (of " << expected.size()
                      << " expected, " << run.lines.size() << " recorded)\n  expected: "
                      << (i < expected.size() ? expected[i] : "(end)") << "\n  recorded: "
                      << (i < run.lines.size() ? run.lines[i] : "(end)");
    }
    EXPECT_EQ(run.percents, c.percents);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoldenTranscript,
                         ::testing::Values(GoldenCase{ESC_AIR, kAirTranscript, {0, 49, 100}},
                                           GoldenCase{ESC_CAR, kCarTranscript, {0, 49, 100}},
                                           GoldenCase{ESC_CAR_TURBO, kCarTurboTranscript, {0, 49, 100}},
                                           GoldenCase{ESC_AIR_BEC, kAirBecTranscript, {0, 49, 100}},
                                           GoldenCase{ESC_MULTI, kMultiTranscript, {0, 49, 100}}));

}  // namespace
}  // namespace quorvex::test
