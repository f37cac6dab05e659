// The File menu's named sets in the Win32 window: Save Set..., Apply Set...,
// Delete Set and "Write this set to each ESC connected next" with its count,
// inserted above Exit.  The presenter's NamedSetsCommands and EachEscRun
// decide and ask; this part carries the entries and their WM_COMMAND ids.
#pragma once

#include <windows.h>

#include "app/presenter/each_esc_run.h"
#include "app/presenter/named_sets_commands.h"
#include "protocol/session_events.h"
#include "winapp/menu_part_windows.h"
#include "winapp/win32_prompts_windows.h"

namespace quorvex::win {

class Win32NamedSetsMenu final : public MenuPart, private SessionEvents {
public:
    // The entries go into the File menu (context.view.TopMenu(0)).
    explicit Win32NamedSetsMenu(const MenuPartContext& context);
    ~Win32NamedSetsMenu() override;
    Win32NamedSetsMenu(const Win32NamedSetsMenu&) = delete;
    Win32NamedSetsMenu& operator=(const Win32NamedSetsMenu&) = delete;

    bool OnCommand(int id, int code) override;
    // After every tick and command: lets the run send a write it decided on,
    // greys Apply where writes are refused.
    void Refresh(SessionMode mode) override;

    const EachEscRun& Each() const { return each_; }

private:
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    // The captions, the count and the check mark.
    void ApplyTexts();

    HMENU menu_;
    HWND window_;
    Session& session_;
    Win32Prompts prompts_;
    NamedSetsCommands commands_;
    EachEscRun each_;
};

}  // namespace quorvex::win
