// Shared set-up of the Win32 window's tests: a folder of their own with the
// repository's texts, pictures and help, and the window against a simulated
// link box on a manual clock, with timers that only tick when a test says
// so.  Everything a test does reaches the window as a message, as a user's
// click or key would.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "link/clock.h"
#include "sim/sim_link_box.h"
#include "support/temp_folder.h"
#include "winapp/quorvex_window_windows.h"

namespace quorvex::test {

struct WinRig {
    // data: copy language.ini, the logo, res/ and help/ into the folder.
    explicit WinRig(sim::EscConfig esc = {}, bool data = true);
    ~WinRig();

    TempFolder folder;
    ManualClock clock;
    sim::SimLinkBox box;
    std::unique_ptr<win::QuorvexWindow> window;

    // One TIMER_LINK tick (opens the box) or n TIMER_EXCHANGE ticks, each
    // followed by the messages it left for the window.
    void LinkTick();
    void ExchangeTicks(int n);
    // Opens the box and ticks until the ESC is connected, its parameters
    // read and the engine polls; false when that takes more than maxTicks.
    bool ConnectEsc(int maxTicks = 60);
    // The messages waiting for the window, taken as its loop takes them.
    void Pump();

    HWND Control(int id) const;
    // A click on a push button (BM_CLICK), then the messages it left.
    void Click(int id);
    // A menu or toolbar command as WM_COMMAND, then the messages it left.
    void Command(int id);
    // A list choice as the user makes it: the selection, then CBN_SELCHANGE.
    void Choose(int list, int index);
    // A key pressed in the focused control, through the window's loop.
    void Key(WPARAM key);
    std::string Text(int id) const;
};

// The text of a window (UTF-8).
std::string WindowTextOf(HWND window);

}  // namespace quorvex::test
