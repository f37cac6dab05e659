// bench_update_realtime [--runs N]
// A 65,535-byte firmware update through Session against the simulated ESC on
// the real clock (SteadyClock, the TimerScheduler sleeping between ticks),
// beside the protocol's own floor: 3 ticks of 50 ms per 512-byte block plus
// the pauses (30 ms before the last block's bytes, 100 ms after "100%",
// 100 ms after the image close).  Prints one tab-separated row per figure:
// label, figure, floor, ratio.  Asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/presenter/window_presenter.h"
#include "link/clock.h"
#include "support/panel_model.h"
#include "protocol/session.h"
#include "protocol/timer_scheduler.h"
#include "sim/sim_link_box.h"
#include "support/recording_host.h"
#include "support/recording_view.h"

namespace {

using namespace quorvex;

// This is 127 * 512 + 511, so the last block falls one byte short of full.
constexpr std::uint32_t kImageLength = 65535;
constexpr std::uint32_t kTicksPerBlock = 3;  // header, bytes, acknowledgement
constexpr std::uint32_t kPauseBeforeLastMs = 30;
constexpr std::uint32_t kPauseAfterFullMs = 100;
constexpr std::uint32_t kPauseAfterCloseMs = 100;

// Worked through: (65535 + 511) / 512 gives 128 blocks, 128 * 3 * 50 ms is 19,200 ms, and the
// three pauses add 230 ms, so the floor is 19,430 ms.
double FloorMs() {
    const std::uint32_t blocks = (kImageLength + kImageBlockSize - 1) / kImageBlockSize;  // 127 full + the last
    return double(blocks * kTicksPerBlock * kUpdatePeriodMs + kPauseBeforeLastMs + kPauseAfterFullMs +
                  kPauseAfterCloseMs);
}

// Each member is built from those declared above it, so the declaration order must stay: clock,
// box and timers before host and session, and the presenter last. Destruction runs backwards, so
// the session goes while its box, timers and host still exist.
struct RealTimeRig {
    explicit RealTimeRig(const std::string& folder)
        : box(clock), timers(clock), view(panel), host(&timers),
          session(box, clock, timers, host, &box.Notifier()), presenter(session, view) {
        box.SetRecording(false);
        SessionOptions options;
        options.baseFolder = folder;
        session.Start(options);
    }
    bool RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
        const std::uint32_t start = clock.NowMs();
        // A condition that already holds returns true without running a timer. The timeout is
        // looked at only between ticks, so one slow tick can overrun it.
        while (!done()) {
            if (clock.NowMs() - start > timeoutMs) return false;
            session.PumpDeviceNotices();
            // A false from RunNext does not end the wait by itself; until the timeout has passed,
            // the loop goes round and pumps the device notices again.
            if (!timers.RunNext([this](int id) { session.OnTimer(id); }, 1000) && clock.NowMs() - start > timeoutMs)
                return false;
        }
        return true;
    }
    bool Polling() const {
        return session.State().paramsLoaded && session.State().exchangeStep == ExchangeStep::Polling;
    }

    SteadyClock clock;
    sim::SimLinkBox box;
    TimerScheduler timers;
    PanelModel panel;
    test::RecordingView view;
    test::RecordingHost host;
    Session session;
    WindowPresenter presenter;  // the window's painting is part of the time measured
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    // Arguments are taken in pairs, so a last --runs without a value is ignored. A value that is
    // no number reads as 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));

    std::string folder = (std::filesystem::temp_directory_path() / "quorvex-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so folder holds the real name from here on.
    if (mkdtemp(folder.data()) == nullptr) return 1;
    std::filesystem::copy_file(std::string(QUORVEX_SOURCE_DIR) + "/language.ini", folder + "/language.ini");
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    const std::string image = folder + "/bench.hgm";
    {
        std::ofstream out(image, std::ios::binary);
        // 13 is odd, so the low byte passes through all 256 values before it repeats.
        for (std::uint32_t i = 0; i < kImageLength; ++i) out.put(static_cast<char>(i * 13));
    }

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // A new rig for each run gives a new simulated ESC, so the updated flag of an earlier run
        // cannot end this one's wait.
        RealTimeRig rig(folder);
        // Connecting comes before the clock is read and is not part of the figure. A break here
        // keeps the times of earlier runs.
        if (!rig.RunUntil([&] { return rig.Polling(); }, 5000)) break;
        const auto start = std::chrono::steady_clock::now();
        // The answer must be in place before EscUpdate asks for the file.
        rig.host.ChooseInNextDialog(image);
        rig.session.EscUpdate();
        // Without this test, an update that never began would be waited for until the 60 s run
        // out.
        if (!rig.session.UpdateUnderWay()) break;
        const bool done = rig.RunUntil(
            [&] {
                return rig.box.EscState().updated && !rig.session.UpdateUnderWay();
            },
            60000);
        if (!done || rig.box.EscState().image.size() != kImageLength) break;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::filesystem::remove_all(folder);

    const double floor = FloorMs();
    if (times.empty()) {
        std::printf("firmware update 65,535 B, real clock\tfailed\t%.0f ms\t-\n", floor);
        return 1;
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper of the two middle times: of 4 runs, index 2.
    const double median = times[times.size() / 2];
    std::printf("firmware update 65,535 B, real clock (median of %zu)\t%.0f ms\t%.0f ms\t%.3f\n", times.size(), median,
                floor, median / floor);
    return 0;
}
