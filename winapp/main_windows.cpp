// quorvex.exe [--simulate KIND [--sim-fault FAULT]...]
// Starts the window against the real link box (SetupAPI and hid.dll, the
// system's device notices) or, with --simulate, against a simulated link
// box with an ESC of kind KIND and the scripted faults named.  A second
// start brings the running instance's window forward and ends.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/sim_run_faults.h"
#include "backend/window_arguments.h"
#include "files/data_location.h"
#include "link/clock.h"
#include "winapp/console_text_windows.h"
#include "winapp/instance_mark_windows.h"
#include "winapp/quorvex_window_windows.h"
#include "winapp/wide_text_windows.h"

namespace {

constexpr int kUsageError = 2;
constexpr char kLanguageCopy[] = "%APPDATA%\\quorvex\\language.ini";

std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) args.push_back(quorvex::win::Narrow(std::wstring(words[i])));
    LocalFree(words);
    return args;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    const quorvex::WindowArguments options = quorvex::ParseWindowArguments(Arguments());
    if (!options.error.empty()) {
        quorvex::win::PrintText("quorvex: " + options.error + "\n" + quorvex::WindowUsage(kLanguageCopy), true);
        return kUsageError;
    }
    if (options.help) {
        quorvex::win::PrintText(quorvex::WindowUsage(kLanguageCopy), false);
        return 0;
    }
    if (options.version) {
        quorvex::win::PrintText(std::string("quorvex ") + QUORVEX_VERSION + "\n", false);
        return 0;
    }

    // One window per desktop: a running one comes forward and this start ends silently.
    if (quorvex::win::BringRunningInstanceForward()) return 0;

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS |
                                                        ICC_UPDOWN_CLASS | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);  // pictures, names for screen readers, the shell

    quorvex::SteadyClock clock;
    const quorvex::Backend made = quorvex::MakeBackend(clock, options.simulateKind);
    quorvex::win::WindowBackend backend;
    backend.hid = made.hid.get();
    backend.clock = &clock;
    backend.notifier = made.notifier;
    backend.markInstance = true;
    backend.quitOnClose = true;
    backend.location = quorvex::ResolveDataLocation(quorvex::CurrentDataFolders());
    {
        quorvex::win::QuorvexWindow window(backend);
        if (window.Closed()) return 1;
        std::optional<quorvex::SimRunFaults> faults;
        if (made.sim) faults.emplace(window.GetSession(), *made.sim, options.simFaults);
        window.Show(show);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (window.PreTranslate(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    CoUninitialize();
    return 0;
}
