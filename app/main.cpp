// quorvex [--simulate KIND [--sim-fault FAULT]...]
// Starts the window against the real link box (hidapi, libudev notices) or,
// with --simulate, against a simulated link box with an ESC of kind KIND and
// the scripted faults named.
// A second start brings the running instance's window forward and ends.
#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/instance_guard.h"
#include "app/quorvex_dlg.h"
#include "app/window_options.h"
#include "backend/backend.h"
#include "files/data_location.h"
#include "link/clock.h"

namespace {

constexpr int kUsageError = 2;

// --help and --version are answered before Qt starts, so they need no display.
std::optional<int> AnswerInfoRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quorvex %s\n", QUORVEX_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(quorvex::app::WindowUsage().c_str(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = AnswerInfoRequest(argc, argv)) return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName("quorvex");
    QApplication::setApplicationVersion(QUORVEX_VERSION);
    QGuiApplication::setDesktopFileName(QUORVEX_APP_ID);  // matches the window to its menu entry

    const quorvex::app::WindowOptions options = quorvex::app::ParseWindowArguments(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "quorvex: %s\n%s", qPrintable(options.error), quorvex::app::WindowUsage().c_str());
        return kUsageError;
    }

    // One instance per user: a running one comes forward and this start ends silently.
    const QString instanceName = quorvex::app::InstanceGuard::ServerName();
    if (quorvex::app::InstanceGuard::AskRunningInstance(instanceName)) return 0;

    quorvex::SteadyClock clock;
    const quorvex::Backend made = quorvex::MakeBackend(clock, options.simulateKind);

    quorvex::app::DialogBackend backend;
    backend.hid = made.hid.get();
    backend.clock = &clock;
    backend.notifier = made.notifier;
    backend.instanceName = instanceName;
    backend.location = quorvex::ResolveDataLocation(quorvex::CurrentDataFolders());
    {
        quorvex::app::CQuorvexDlg dialog(backend);
        std::optional<quorvex::app::SimRunFaults> faults;
        if (made.sim) faults.emplace(dialog.GetSession(), *made.sim, options.simFaults);
        dialog.exec();  // the result does not matter: the process ends either way
    }
    return 0;
}
