// Link::Write and Link::Read of 512-byte image blocks against the simulated
// box: how fast the framing cuts streams into reports and joins them again.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "link/clock.h"
#include "link/link.h"
#include "sim/sim_link_box.h"

namespace {

using quorvex::Link;
using quorvex::ManualClock;
using quorvex::sim::SimLinkBox;

struct Rig {
    Rig() : box(clock), link(box) {
        box.SetRecording(false);
        link.Open(0);
        link.SetTimeouts();
    }
    ManualClock clock;
    SimLinkBox box;
    Link link;
};

std::vector<std::uint8_t> Block(std::uint8_t fill) { return std::vector<std::uint8_t>(512, fill); }

// Write only: 512 bytes that the idle ESC ignores, cut into 9 reports.
void BM_Write512(benchmark::State& state) {
    Rig rig;
    const std::vector<std::uint8_t> block = Block(0x00);
    for (auto _ : state) {
        if (!rig.link.Write(block.data(), 512)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 512);
}
BENCHMARK(BM_Write512);

// One acknowledged image block as the update sends it: header, 512 bytes,
// then the read that collects the ESC's "ok".
void BM_BlockRoundTrip(benchmark::State& state) {
    Rig rig;
    const std::array<std::uint8_t, 1> request{0xE4};
    const std::array<std::uint8_t, 2> begin{0x13, 0x7E};
    const std::array<std::uint8_t, 2> length{0xFF, 0xFF};
    const std::array<std::uint8_t, 2> header{0x02, 0x00};
    const std::vector<std::uint8_t> block = Block(0x5A);
    std::array<std::uint8_t, 200> reply{};
    std::uint32_t count = 0;
    rig.link.Write(request.data(), 1);
    rig.link.Write(begin.data(), 2);
    rig.link.Write(length.data(), 2);
    rig.link.Read(reply.data(), reply.size(), count);
    for (auto _ : state) {
        rig.link.Write(header.data(), 2);
        rig.link.Write(block.data(), 512);
        count = 0;
        rig.link.Read(reply.data(), reply.size(), count);
        if (count != 2) state.SkipWithError("no acknowledgement");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 512);
}
BENCHMARK(BM_BlockRoundTrip);

// Reading back a long stream: 3 reports of 59 bytes per Read of 200 bytes.
void BM_Read177(benchmark::State& state) {
    Rig rig;
    std::array<std::uint8_t, 200> reply{};
    std::uint32_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.box.InjectStrayBytes(std::vector<std::uint8_t>(176, 0x11));
        const std::uint8_t poll = 0xE1;
        rig.link.Write(&poll, 1);
        state.ResumeTiming();
        rig.link.Read(reply.data(), reply.size(), count);
        if (count != 177) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 177);
}
BENCHMARK(BM_Read177);

}  // namespace
