// quorvex [--simulate KIND]
// Starts the window against the real link box (hidapi, libudev notices) or,
// with --simulate, against a simulated link box with an ESC of kind KIND.
// A second start brings the running instance's window forward and ends.
#include <QApplication>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/instance_guard.h"
#include "app/quorvex_dlg.h"
#include "backend/backend.h"
#include "files/data_location.h"
#include "link/clock.h"

namespace {

constexpr int kUsageError = 2;

constexpr char kUsage[] =
    "Usage: quorvex [--simulate KIND]\n"
    "Programs RC electronic speed controllers (ESCs) through the Quorvex USB link box.\n"
    "\n"
    "  --simulate KIND  use a simulated link box with an ESC of kind KIND (1..255)\n"
    "  --version        print the version and end\n"
    "  -h, --help       print this help and end\n"
    "\n"
    "Texts and the language choice: language.ini in the working directory, else\n"
    "the per-user copy ~/.config/quorvex/language.ini of the installed one.\n";

// --help and --version are answered before Qt starts, so they need no display.
std::optional<int> AnswerInfoRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quorvex %s\n", QUORVEX_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

struct Options {
    std::optional<std::uint8_t> simulateKind;
    QString error;
};

Options ParseArguments(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString value;
        if (arg == "--simulate") {
            if (i + 1 >= args.size()) {
                options.error = "--simulate needs an ESC kind from 1 to 255";
                return options;
            }
            value = args[++i];
        } else if (arg.startsWith("--simulate=")) {
            value = arg.mid(int(sizeof("--simulate=")) - 1);
        } else {
            options.error = "unknown argument: " + arg;
            return options;
        }
        options.simulateKind = quorvex::SimulatedKind(value.toStdString());
        if (!options.simulateKind) {
            options.error = "--simulate needs an ESC kind from 1 to 255, not \"" + value + "\"";
            return options;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> answered = AnswerInfoRequest(argc, argv)) return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName("quorvex");
    QApplication::setApplicationVersion(QUORVEX_VERSION);
    QGuiApplication::setDesktopFileName(QUORVEX_APP_ID);  // matches the window to its menu entry

    const Options options = ParseArguments(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "quorvex: %s\n%s", qPrintable(options.error), kUsage);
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
        dialog.exec();  // the result does not matter: the process ends either way
    }
    return 0;
}
