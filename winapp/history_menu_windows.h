// Undo Last Write and the history list in the Win32 window's Operation
// menu.  The presenter's HistoryCommands decides and asks; this part carries
// the entries, their WM_COMMAND ids and the list dialog.
#pragma once

#include <windows.h>

#include <string>

#include "app/presenter/history_commands.h"
#include "protocol/session_events.h"
#include "winapp/menu_part_windows.h"
#include "winapp/win32_prompts_windows.h"

namespace quorvex::win {

class Win32HistoryMenu final : public MenuPart, private SessionEvents {
public:
    // Appends its entries to the Operation menu (context.view.TopMenu(1))
    // and lends the session the store in the user's history folder.
    explicit Win32HistoryMenu(const MenuPartContext& context);
    ~Win32HistoryMenu() override;
    Win32HistoryMenu(const Win32HistoryMenu&) = delete;
    Win32HistoryMenu& operator=(const Win32HistoryMenu&) = delete;

    // Ctrl+Z comes as kCmdUndo (code 1) from the window's accelerator.
    bool OnCommand(int id, int code) override;
    // Undo only while writes are allowed and the ESC changed stays
    // connected; the list where the table of states takes a write.
    void Refresh(SessionMode mode) override;

private:
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    void ApplyTexts();
    // Opens the list (modal) and writes back the row chosen, after the question.
    void ShowHistory();

    HMENU menu_;
    Session& session_;
    Win32Prompts prompts_;
    HistoryCommands commands_;
};

}  // namespace quorvex::win
