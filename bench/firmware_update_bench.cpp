// A whole 65,535-byte firmware transfer through Session against the simulated
// ESC on a manual clock: the protocol time an update takes (virtual ms,
// reported as a counter) and the wall time the engine needs to run it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "support/session_harness.h"

namespace {

using quorvex::ExchangeStep;
using quorvex::test::SessionHarness;

void BM_FirmwareUpdate65535(benchmark::State& state) {
    SessionHarness h;
    h.box.SetRecording(false);
    if (!h.Connect()) {
        state.SkipWithError("the session did not connect");
        return;
    }
    std::vector<std::uint8_t> image(65535);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13);
    const std::string path = h.WriteTempFile("bench.hgm", image);

    double virtualMs = 0;
    std::int64_t ticks = 0;
    for (auto _ : state) {
        const std::uint32_t start = h.clock.NowMs();
        const std::size_t firedBefore = h.firedTimers.size();
        if (h.UpdateFromFile(path) != quorvex::CommandResult::Started) {
            state.SkipWithError("update refused");
            return;
        }
        // Done once the ESC took the close and the engine read it back.
        const bool done = h.RunUntil(
            [&] {
                return h.box.EscState().updated && h.State().paramsLoaded &&
                       h.Step() == ExchangeStep::Polling;
            },
            20000);
        if (!done || h.box.EscState().image.size() != image.size()) {
            state.SkipWithError("update did not complete");
            return;
        }
        virtualMs += h.clock.NowMs() - start;
        ticks += static_cast<std::int64_t>(h.firedTimers.size() - firedBefore);
        state.PauseTiming();
        h.firedTimers.clear();
        h.ClearSent();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["virtual_ms_per_update"] = virtualMs / n;
    state.counters["ticks_per_update"] = static_cast<double>(ticks) / n;
    state.counters["ticks_per_wall_s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65535);
}
BENCHMARK(BM_FirmwareUpdate65535)->Unit(benchmark::kMillisecond);

}  // namespace
