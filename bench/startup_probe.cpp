// A start-up probe, built twice: bench_probe_dialog shows a minimal QDialog
// (a label and a button), bench_probe_quorvex the real CQuorvexDlg over the
// simulated link box with a kind-2 ESC, as the tests' rig builds it.  Either
// prints the milliseconds since QUORVEX_BENCH_T0_NS (CLOCK_MONOTONIC, set by
// bench_process just before it started the program) once the window was
// shown and the event loop went round once, then quits.
#include <time.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef QUORVEX_PROBE_WINDOW
#include "app/quorvex_dlg.h"
#include "link/clock.h"
#include "sim/sim_link_box.h"
#else
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#endif

namespace {

double MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// On the window's first show: one more pass of the event loop (its first
// paint), then the figure, then quit.
class FirstShow final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                const char* t0 = std::getenv("QUORVEX_BENCH_T0_NS");
                const double ms = t0 ? (MonotonicNs() - std::strtod(t0, nullptr)) * 1e-6 : -1;
                std::printf("%.3f\n", ms);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    FirstShow watch;
#ifdef QUORVEX_PROBE_WINDOW
    quorvex::SteadyClock clock;
    quorvex::sim::EscConfig esc;
    esc.kind = 2;
    quorvex::sim::SimLinkBox box(clock, esc);
    quorvex::app::DialogBackend backend;
    backend.hid = &box;
    backend.clock = &clock;
    backend.notifier = &box.Notifier();
    auto dialog = std::make_unique<quorvex::app::CQuorvexDlg>(backend);
#else
    auto dialog = std::make_unique<QDialog>();
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(new QLabel("Minimal dialog"));
    layout->addWidget(new QPushButton("OK"));
#endif
    dialog->installEventFilter(&watch);
    dialog->show();
    return application.exec();
}
