/*
 * Adds one entry to the menu at index 2 and passes its command on to the ReportWriter, which does
 * the saving. The object stays subscribed to the session for its whole life, so that a language
 * change rewrites the caption in place.
 */
#include "winapp/report_menu_windows.h"

#include "panel/control_ids.h"
#include "protocol/session.h"
#include "winapp/documents_folder_windows.h"
#include "winapp/menu_entries_windows.h"
#include "winapp/win32_control_view_windows.h"

namespace quorvex::win {

Win32ReportMenu::Win32ReportMenu(const MenuPartContext& c)
    : menu_(c.view.TopMenu(2)), session_(c.session), prompts_(c.window, c.session.Texts(), c.host),
      writer_(c.session, c.hid, c.clock, {}) {
    InsertEntry(menu_, -1, ids::kCmdSaveReport, writer_.EntryCaption());
    session_.Subscribe(*this);
}

// Unsubscribes while the menu handle and the writer still exist, so no language event reaches a
// half-destroyed object.
Win32ReportMenu::~Win32ReportMenu() { session_.Unsubscribe(*this); }

void Win32ReportMenu::LanguageChanged(std::uint8_t, const PanelShape&) {
    SetEntryCaption(menu_, ids::kCmdSaveReport, writer_.EntryCaption());
}

bool Win32ReportMenu::OnCommand(int id, int) {
    if (id != ids::kCmdSaveReport) return false;
    writer_.Save(prompts_, DocumentsFolder());
    return true;
}

}  // namespace quorvex::win
