// bench_window [--runs N] [--idle SECONDS] [--app PATH]
// The window against the simulated link box on the real clock:
//  (a) per ESC kind 1..5, the time from the link box being opened to the
//      parameters shown in the panel, beside its floor of four exchange ticks;
//  (b) the CPU share of the connected, idle window: offscreen in this process,
//      and, when Xvfb is on PATH, of the quorvex executable under Xvfb; beside
//      them the floor that the window's timer wake-ups alone cost;
//  (c) the longest time the window's event loop is blocked during a Send
//      Setting, a Restore Default Data and an update of 65,535 bytes (a 1 ms
//      timer records the largest gap between its runs), against 20 ms.
// Prints figures and ratios; asserts nothing.
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/presenter/window_presenter.h"
#include "app/quorvex_dlg.h"
#include "base/frames.h"
#include "link/clock.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "sim/sim_link_box.h"
#include "xvfb_idle.h"

namespace {

using namespace quorvex;

constexpr double kIdleTargetPercent = 0.3;
constexpr int kTicksToPanel = 4;  // link version, poll answered, ESC version, parameters
constexpr qint64 kGiveUpMs = 5000;
constexpr double kBlockedTargetMs = 20;
// --backup-on-window-thread: the update's backup written as the command
// starts, on the window's thread (how the window once did it), for comparison.
bool backupOnWindowThread = false;

// The window over a simulated link box with one ESC, on the real clock.
struct LiveWindow {
    explicit LiveWindow(int kind) : box(clock, Esc(kind)) {
        app::DialogBackend backend;
        backend.hid = &box;
        backend.clock = &clock;
        backend.notifier = &box.Notifier();
        backend.backupOnCallerThread = backupOnWindowThread;
        dialog = std::make_unique<app::CQuorvexDlg>(backend);
        dialog->show();
        QCoreApplication::processEvents();
    }
    static sim::EscConfig Esc(int kind) {
        sim::EscConfig esc;
        esc.kind = static_cast<std::uint8_t>(kind);
        return esc;
    }
    bool PanelShown() {
        return dialog->GetSession().State().paramsLoaded && dialog->View().ListCount(ids::kMotorTimingList) > 0;
    }
    // Opens the link box now (the link timer's next tick would) and runs the
    // window until the panel shows the parameters; milliseconds, or -1.
    double OpenUntilPanel() {
        QElapsedTimer wall;
        wall.start();
        dialog->GetSession().OnTimer(TIMER_LINK);
        while (!PanelShown() && wall.elapsed() < kGiveUpMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return PanelShown() ? double(wall.nsecsElapsed()) * 1e-6 : -1;
    }

    SteadyClock clock;
    sim::SimLinkBox box;
    std::unique_ptr<app::CQuorvexDlg> dialog;
};

void RunEventLoopFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Counts the paint events of every widget of the application.
class PaintCounter final : public QObject {
public:
    long count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

void ConnectToPanelTable(int runs) {
    const double floorMs = kTicksToPanel * double(kExchangePeriodMs);
    std::printf("(a) link box opened -> parameters shown, real clock, %d runs per kind\n", runs);
    std::printf("  kind  median ms  min ms  max ms  floor ms  median/floor\n");
    for (int kind = 1; kind <= 5; ++kind) {
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            LiveWindow window(kind);
            const double ms = window.OpenUntilPanel();
            if (ms >= 0) times.push_back(ms);
        }
        if (times.empty()) {
            std::printf("  %4d  panel never shown within %lld ms\n", kind, static_cast<long long>(kGiveUpMs));
            continue;
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        std::printf("  %4d  %9.1f  %6.1f  %6.1f  %8.0f  %12.2f%s\n", kind, median, times.front(), times.back(),
                    floorMs, median / floorMs,
                    int(times.size()) < runs ? "  (some runs never showed it)" : "");
    }
}

void IdleOffscreen(double seconds) {
    LiveWindow window(2);
    if (window.OpenUntilPanel() < 0) {
        std::printf("  offscreen: the ESC did not connect\n");
        return;
    }
    RunEventLoopFor(1.0);  // let the panel's first paints pass
    PaintCounter paints;
    qApp->installEventFilter(&paints);
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunEventLoopFor(seconds);
    const double wallSeconds = double(wall.nsecsElapsed()) * 1e-9;
    const double share = 100.0 * (ProcessCpuSeconds() - cpu0) / wallSeconds;
    qApp->removeEventFilter(&paints);
    std::printf("  offscreen (this process)  %6.2f %%   %6.1f  paint events/s: %.1f\n", share,
                share / kIdleTargetPercent, double(paints.count) / wallSeconds);
}

// What the window's wake-ups alone cost: an empty slot on its exchange timer
// and on the 100 ms device-notice watch of the simulated box, no window.
void IdleFloor(double seconds) {
    QTimer exchange, notices;
    exchange.setTimerType(Qt::PreciseTimer);
    QObject::connect(&exchange, &QTimer::timeout, [] {});
    QObject::connect(&notices, &QTimer::timeout, [] {});
    exchange.start(int(kExchangePeriodMs));
    notices.start(100);
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunEventLoopFor(seconds);
    const double share = 100.0 * (ProcessCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) * 1e-9);
    std::printf("  floor: timers only         %6.2f %%   %6.1f  (30 ms and 100 ms timers, empty slots)\n", share,
                share / kIdleTargetPercent);
}

void IdleUnderXvfb(const QString& app, const QString& folder, double seconds) {
    const auto figures = bench::MeasureIdleUnderXvfb(app, 2, folder, 3.0, seconds);
    if (!figures) {
        std::printf("  Xvfb: not on PATH, skipped\n");
    } else if (!figures->error.isEmpty()) {
        std::printf("  Xvfb: %s\n", qPrintable(figures->error));
    } else {
        std::printf("  Xvfb (quorvex process)    %6.2f %%   %6.1f  X server: %.2f %%\n", figures->windowPercent,
                    figures->windowPercent / kIdleTargetPercent, figures->serverPercent);
    }
}

// The largest gap between two runs of a 1 ms timer while the window's event
// loop runs: how long it was kept from anything else (repaints, moves).
class LoopWatch final {
public:
    LoopWatch() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
    }
    void Start() {
        clock_.start();
        last_ = 0;
        longest_ = 0;
        timer_.start(1);
    }
    double LongestMs() {
        timer_.stop();
        return double(std::max(longest_, clock_.nsecsElapsed() - last_)) * 1e-6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

// Runs command from the window's event loop, then the loop until done()
// holds; the longest block in ms and the wall time, or -1 when it never did.
struct Blocked {
    double longestMs = -1;
    double wallMs = -1;
};
Blocked MeasureBlocked(const std::function<void()>& command, const std::function<bool()>& done,
                       qint64 giveUpMs) {
    LoopWatch watch;
    QElapsedTimer wall;
    bool started = false;
    watch.Start();
    wall.start();
    QTimer::singleShot(0, [&] {
        command();
        started = true;
    });
    while ((!started || !done()) && wall.elapsed() < giveUpMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double longest = watch.LongestMs();
    if (!started || !done()) return {};
    return {longest, double(wall.nsecsElapsed()) * 1e-6};
}

void BlockedTable() {
    std::printf("\n(c) longest block of the window's event loop, real clock, kind 2; target %.0f ms\n",
                kBlockedTargetMs);
    std::printf("  command                    longest ms  /target  wall ms\n");
    LiveWindow window(2);
    window.dialog->Host().SetAnswerAll(true);  // no box may wait for a click here
    if (window.OpenUntilPanel() < 0) {
        std::printf("  the ESC did not connect\n");
        return;
    }
    Session& session = window.dialog->GetSession();
    auto settled = [&] {
        const EngineState& s = session.State();
        return s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling && !session.UpdateUnderWay() &&
               !session.WriteAwaitingReadBack();
    };
    auto row = [](const char* name, const Blocked& b) {
        if (b.longestMs < 0) {
            std::printf("  %-25s  did not finish\n", name);
            return;
        }
        std::printf("  %-25s  %10.1f  %7.2f  %7.0f\n", name, b.longestMs, b.longestMs / kBlockedTargetMs,
                    b.wallMs);
    };
    row("Send Setting", MeasureBlocked([&] { window.dialog->Presenter().SendSetting(); }, settled, kGiveUpMs));
    row("Restore Default Data", MeasureBlocked([&] { session.RestoreDefaults(); }, settled, kGiveUpMs));
    std::vector<std::uint8_t> image(kMaxImageLength);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 5);
    row("update of 65,535 bytes",
        MeasureBlocked([&] { session.BeginFirmwareUpdateImage(image); }, settled, 60000));
}

// A working folder with the repository's language file, pictures and logo,
// as the window finds them when started from the repository root.
bool PrepareFolder(const QTemporaryDir& folder) {
    const QDir source(QUORVEX_SOURCE_DIR);
    const QDir target(folder.path());
    bool ok = QFile::copy(source.filePath("language.ini"), target.filePath("language.ini"));
    QFile::copy(source.filePath("Halviklogo.png"), target.filePath("Halviklogo.png"));
    target.mkpath("res");
    for (const QString& name : QDir(source.filePath("res")).entryList({"*.bmp"}, QDir::Files))
        QFile::copy(source.filePath("res/" + name), target.filePath("res/" + name));
    return ok && QDir::setCurrent(folder.path());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int runs = 5;
    double idleSeconds = 10;
    QString app = QUORVEX_APP_PATH;
    QStringList args = QApplication::arguments();
    // --blocks-only: the longest blocks alone, without the start-up and idle figures.
    const bool blocksOnly = args.removeAll("--blocks-only") > 0;
    backupOnWindowThread = args.removeAll("--backup-on-window-thread") > 0;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--runs") runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == "--idle") idleSeconds = std::max(1.0, args[i + 1].toDouble());
        else if (args[i] == "--app") app = args[i + 1];
    }

    QTemporaryDir folder;
    if (!folder.isValid() || !PrepareFolder(folder)) {
        std::fprintf(stderr, "bench_window: cannot prepare a working folder\n");
        return 1;
    }
    if (!blocksOnly) {
        ConnectToPanelTable(runs);
        std::printf("\n(b) connected, idle window showing a kind-2 ESC, %.0f s; target %.1f %% of a core\n",
                    idleSeconds, kIdleTargetPercent);
        std::printf("  where                     CPU share  /target\n");
        IdleFloor(idleSeconds);
        IdleOffscreen(idleSeconds);
        IdleUnderXvfb(app, folder.path(), idleSeconds);
    }
    // The update's backup goes to the working folder, not the user's.
    qputenv("XDG_DATA_HOME", QDir(folder.path()).filePath("data").toLocal8Bit());
    BlockedTable();
    std::fflush(stdout);
    return 0;
}
