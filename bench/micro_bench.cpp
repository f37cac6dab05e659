// The small steps the engine repeats: classifying a reply (AckBuffer, and one
// exchange tick of the engine on a poll answer), the parameter codec over a
// PanelModel, and the INI reader over the repository's language.ini.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/frames.h"
#include "i18n/ini_snapshot.h"
#include "panel/param_codec_panel.h"
#include "params/param_codec.h"
#include "support/session_harness.h"

namespace {

using namespace quorvex;
using quorvex::test::SessionHarness;

// An "ok" reply taken into an emptied buffer and classified.
void BM_AckClassify(benchmark::State& state) {
    const std::array<std::uint8_t, 2> ok{kAckFirst, kAckSecond};
    AckBuffer ack;
    for (auto _ : state) {
        ack.Empty();
        ack.Take(ok.data(), 2);
        benchmark::DoNotOptimize(ack.IsAck());
    }
}
BENCHMARK(BM_AckClassify);

// One exchange tick of the connected engine: it reads the ESC's answer to the
// last poll, classifies it and polls again.
void BM_EngineStepOnReply(benchmark::State& state) {
    SessionHarness h;
    h.box.SetRecording(false);
    if (!h.Connect()) {
        state.SkipWithError("the session did not connect");
        return;
    }
    for (auto _ : state) {
        h.clock.Advance(kExchangePeriodMs);
        h.session.OnTimer(TIMER_EXCHANGE);
    }
    if (h.Step() != ExchangeStep::Polling) state.SkipWithError("the engine left polling");
}
BENCHMARK(BM_EngineStepOnReply);

// A connected harness of the given kind, its panel filled from the ESC.
std::unique_ptr<SessionHarness> Connected(std::uint8_t kind) {
    auto h = std::make_unique<SessionHarness>(test::EscWithKind(kind));
    h->box.SetRecording(false);
    if (!h->Connect() || h->session.LastParamReply().empty()) return nullptr;
    return h;
}

void BM_EncodePanel(benchmark::State& state) {
    const auto kind = static_cast<std::uint8_t>(state.range(0));
    auto h = Connected(kind);
    if (!h) {
        state.SkipWithError("the session did not connect");
        return;
    }
    FrameBuffer frame;
    const std::int32_t gearingMax = h->session.GearingMax();
    for (auto _ : state) {
        EncodePanel(kind, h->panel, gearingMax, frame);
        benchmark::DoNotOptimize(frame.bytes.data());
    }
}
BENCHMARK(BM_EncodePanel)->DenseRange(1, 5);

void BM_ApplyParamReply(benchmark::State& state) {
    const auto kind = static_cast<std::uint8_t>(state.range(0));
    auto h = Connected(kind);
    if (!h) {
        state.SkipWithError("the session did not connect");
        return;
    }
    const std::vector<std::uint8_t> reply = h->session.LastParamReply();
    const std::int32_t gearingMax = h->session.GearingMax();
    for (auto _ : state) ApplyParamReply(kind, reply.data(), h->panel, gearingMax);
}
BENCHMARK(BM_ApplyParamReply)->DenseRange(1, 5);

std::string LanguageBytes() {
    std::ifstream in(std::string(QUORVEX_SOURCE_DIR) + "/language.ini", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The whole language.ini parsed from memory.
void BM_IniParse(benchmark::State& state) {
    const std::string bytes = LanguageBytes();
    for (auto _ : state) {
        ini::Snapshot snapshot = ini::Snapshot::Parse(bytes);
        benchmark::DoNotOptimize(&snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_IniParse)->Unit(benchmark::kMicrosecond);

// One lookup in the parsed file: a key of the last section, in other case.
void BM_IniLookup(benchmark::State& state) {
    const std::string bytes = LanguageBytes();
    const ini::Snapshot snapshot = ini::Snapshot::Parse(bytes);
    // The last "[section]" and the first key under it.
    const std::size_t open = bytes.rfind("\n[");
    const std::size_t close = bytes.find(']', open);
    std::string section = bytes.substr(open + 2, close - open - 2);
    const std::size_t line = bytes.find('\n', close) + 1;
    std::string key = bytes.substr(line, bytes.find('=', line) - line);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (snapshot.Find(section, key) == nullptr) {
        state.SkipWithError("no key found to look up");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(snapshot.String(section, key, "-"));
}
BENCHMARK(BM_IniLookup);

}  // namespace
