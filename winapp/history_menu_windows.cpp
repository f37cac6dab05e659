#include "winapp/history_menu_windows.h"

#include "app/presenter/history_rows.h"
#include "app/presenter/window_commands.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "winapp/history_list_dialog_windows.h"
#include "winapp/menu_entries_windows.h"
#include "winapp/win32_control_view_windows.h"

namespace quorvex::win {

Win32HistoryMenu::Win32HistoryMenu(const MenuPartContext& c)
    : menu_(c.view.TopMenu(1)), session_(c.session), prompts_(c.window, c.session.Texts(), c.host),
      commands_(c.session, HistoryFolder(), &prompts_) {
    InsertEntry(menu_, -1, 0, "");
    InsertEntry(menu_, -1, ids::kCmdUndo, " ");
    InsertEntry(menu_, -1, ids::kCmdHistory, " ");
    SetEntryEnabled(menu_, ids::kCmdUndo, false);
    session_.Subscribe(*this);
    ApplyTexts();
}

Win32HistoryMenu::~Win32HistoryMenu() { session_.Unsubscribe(*this); }

void Win32HistoryMenu::LanguageChanged(std::uint8_t, const PanelShape&) { ApplyTexts(); }

void Win32HistoryMenu::ApplyTexts() {
    SetEntryCaption(menu_, ids::kCmdUndo, commands_.UndoCaption() + "\tCtrl+Z");
    SetEntryCaption(menu_, ids::kCmdHistory, commands_.ListCaption());
}

bool Win32HistoryMenu::OnCommand(int id, int) {
    switch (id) {
    case ids::kCmdUndo:
        // A key reaches here even while the entry is greyed.
        if (commands_.UndoEnabled(session_.Mode() == SessionMode::Ready)) commands_.Undo();
        return true;
    case ids::kCmdHistory: ShowHistory(); return true;
    default: return false;
    }
}

void Win32HistoryMenu::Refresh(SessionMode mode) {
    SetEntryEnabled(menu_, ids::kCmdUndo, commands_.UndoEnabled(mode == SessionMode::Ready));
    SetEntryEnabled(menu_, ids::kCmdHistory, CommandOffered(mode, ids::kCmdHistory));
}

void Win32HistoryMenu::ShowHistory() {
    const std::vector<HistoryItem> items = session_.HistoryItems();
    const std::optional<std::size_t> chosen = HistoryListDialog(
        prompts_.Owner(), HistoryListTextsOf(session_), HistoryRows(session_, items), prompts_.FontFace());
    if (chosen && *chosen < items.size()) commands_.WriteBack(items[*chosen]);
}

}  // namespace quorvex::win
