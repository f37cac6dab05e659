// A part of the Win32 window's menu with commands of its own (the named
// sets, the history, the report): it adds its entries to the menus it is
// given, gets every WM_COMMAND before the window's table does, and greys its
// entries when the window refreshes its commands.  The parts are made in
// one place, MakeMenuParts (menu_parts_windows.cpp).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/command_table.h"

namespace quorvex {
class Clock;
class HidLibrary;
class OutcomeReporter;
class Session;
class WindowPresenter;
}  // namespace quorvex

namespace quorvex::win {

class Win32ControlView;
class Win32DialogHost;

// What a part may use; all of it outlives the parts.
struct MenuPartContext {
    HWND window;  // owner of the part's dialogs
    Session& session;
    WindowPresenter& presenter;
    Win32ControlView& view;  // TopMenu(0..2): File, Operation, Help
    Win32DialogHost& host;
    OutcomeReporter& outcomes;  // ShowOutcome(text) puts a part's outcome in the strip
    Clock& clock;
    HidLibrary& hid;
    std::string baseFolder;   // where the logo, res/ and help/ lie
    std::string languageFile; // the language file in force
};

class MenuPart {
public:
    virtual ~MenuPart() = default;
    // A WM_COMMAND of the window (a menu entry, a control's notification
    // code): true when it was this part's, and the window's table is not asked.
    virtual bool OnCommand(int id, int code) = 0;
    // After every command, tick and notice: the part's entries greyed for mode.
    virtual void Refresh(SessionMode mode) = 0;
};

std::vector<std::unique_ptr<MenuPart>> MakeMenuParts(const MenuPartContext& context);

}  // namespace quorvex::win
