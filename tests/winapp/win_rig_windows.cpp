/*
 * Builds the window on a simulated box and a manual clock, then turns test actions into messages.
 * Actions end in Pump, which empties the thread's queue, so a test sees the settled window when a
 * call returns. Time moves only when a test advances the clock, as ExchangeTicks does before each
 * tick. The window holds pointers to the rig's box and clock, so it must go before them.
 */
#include "win_rig_windows.h"

#include <filesystem>

#include "panel/control_ids.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "winapp/wide_text_windows.h"
#include "winapp/win32_control_view_windows.h"
#include "winapp/win32_dialog_host_windows.h"

namespace quorvex::test {
namespace {

// The copy calls report to an error code and do not throw. Sub-folders are copied one level deep.
void CopyRepositoryData(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path source(QUORVEX_SOURCE_DIR);
    const fs::path target = PathFromUtf8(folder);
    std::error_code error;
    fs::copy_file(source / "language.ini", target / "language.ini", error);
    fs::copy_file(source / "Halviklogo.png", target / "Halviklogo.png", error);
    for (const char* sub : {"res", "help"}) {
        fs::create_directories(target / sub, error);
        for (const fs::directory_entry& entry : fs::directory_iterator(source / sub, error))
            fs::copy_file(entry.path(), target / sub / entry.path().filename(), error);
    }
}

}  // namespace

// The box is built on the clock, which is declared before it. The data must lie in the folder
// before the window is made.
WinRig::WinRig(sim::EscConfig esc, bool data) : box(clock, esc) {
    if (data) CopyRepositoryData(folder.Path());
    win::WindowBackend backend;
    backend.hid = &box;
    backend.clock = &clock;
    backend.notifier = &box.Notifier();
    backend.manualTimers = true;
    backend.backupOnCallerThread = true;
    backend.location = InFolder(folder.Path());
    window = std::make_unique<win::QuorvexWindow>(backend);
    window->Host().SetAnswerAll(true);  // a box that a test did not expect must not block it
    window->Show(SW_SHOWNORMAL);
    Pump();
}

WinRig::~WinRig() {
    // Ends the window while box and clock still exist; the Pump after it takes leftover messages
    // off the thread's queue, so that the next rig does not get them.
    window.reset();
    Pump();
}

void WinRig::Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A message that PreTranslate takes must not be dispatched as well. The null check serves
        // the destructor's Pump.
        if (window && window->PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void WinRig::LinkTick() {
    window->OnTimer(TIMER_LINK);
    Pump();
}

void WinRig::ExchangeTicks(int n) {
    for (int i = 0; i < n; ++i) {
        // The clock moves first, so the tick finds a full exchange period gone by.
        clock.Advance(kExchangePeriodMs);
        window->OnTimer(TIMER_EXCHANGE);
        Pump();
    }
}

bool WinRig::ConnectEsc(int maxTicks) {
    LinkTick();
    for (int i = 0; i < maxTicks; ++i) {
        ExchangeTicks(1);
        const EngineState& state = window->GetSession().State();
        if (state.linkReady && state.escConnected && state.paramsLoaded && state.exchangeStep == ExchangeStep::Polling)
            return true;
    }
    return false;
}

HWND WinRig::Control(int id) const { return window->View().Control(id); }

void WinRig::Click(int id) {
    SendMessageW(Control(id), BM_CLICK, 0, 0);
    Pump();
}

void WinRig::Command(int id) {
    SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
}

void WinRig::Choose(int list, int index) {
    HWND combo = Control(list);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the next line sends it by hand.
    SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Pump();
}

void WinRig::Key(WPARAM key) {
    MSG msg{};
    msg.hwnd = GetFocus();
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    msg.lParam = 1;
    if (!window->PreTranslate(msg)) {
        // For a character key this posts a WM_CHAR, which the Pump below delivers.
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Pump();
}

std::string WinRig::Text(int id) const { return WindowTextOf(Control(id)); }

std::string WindowTextOf(HWND window) {
    // Holds 1023 characters and the terminator; a longer text is cut.
    wchar_t text[1024] = {};
    const int length = GetWindowTextW(window, text, int(std::size(text)));
    return win::Narrow(text, length);
}

}  // namespace quorvex::test
