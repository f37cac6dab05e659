/*
 * Puts the named-set commands into the File menu and passes their clicks to the two presenter
 * objects, commands_ and each_. The constructor inserts the entries with blank captions, and
 * ApplyTexts then fills them; it runs again on a language change, when the run reports a change
 * and after the run is switched. Refresh drives a running each_ forward, so the run depends on the
 * window calling it regularly.
 */
#include "winapp/named_sets_menu_windows.h"

#include "app/presenter/named_set_texts.h"
#include "app/presenter/outcome_reporter.h"
#include "app/presenter/window_commands.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "winapp/menu_entries_windows.h"
#include "winapp/win32_control_view_windows.h"

namespace quorvex::win {

Win32NamedSetsMenu::Win32NamedSetsMenu(const MenuPartContext& c)
    : menu_(c.view.TopMenu(0)), window_(c.window), session_(c.session), prompts_(c.window, c.session.Texts(), c.host),
      commands_(c.session, c.view, prompts_, std::string(),
                [&outcomes = c.outcomes](const std::string& text, const std::string& brief) {
                    // The capture binds the reporter itself, not c, because the callback is used
                    // after the context is gone.
                    outcomes.ShowOutcome(text, brief);
                }),
      each_(c.session, c.clock, c.view, prompts_,
            [&outcomes = c.outcomes](const std::string& text, const std::string& brief) {
                    outcomes.ShowOutcome(text, brief);
                }) {
    // Above Exit, which stays the menu's last entry.
    int at = EntryPosition(menu_, ids::kCmdExit);
    // The zeros become separators around the block. With Exit at position 4 the six items take 4
    // to 9 and Exit moves to 10; without Exit, at stays -1 and each is appended in order.
    for (const UINT id : {0u, UINT(ids::kCmdSaveSet), UINT(ids::kCmdApplySet), UINT(ids::kCmdDeleteSet),
                          UINT(ids::kCmdEachEsc), 0u}) {
        InsertEntry(menu_, at, id, id == 0 ? std::string() : std::string(" "));
        if (at >= 0) ++at;
    }
    each_.SetChanged([this] { ApplyTexts(); });
    session_.Subscribe(*this);
    ApplyTexts();
}

// The session outlives this part and must not be left with a pointer to it.
Win32NamedSetsMenu::~Win32NamedSetsMenu() { session_.Unsubscribe(*this); }

void Win32NamedSetsMenu::LanguageChanged(std::uint8_t, const PanelShape&) { ApplyTexts(); }

void Win32NamedSetsMenu::ApplyTexts() {
    const NamedSetsCaptions captions = NamedSetsCaptionsOf(session_.Texts(), each_.CountText());
    SetEntryCaption(menu_, ids::kCmdSaveSet, captions.save);
    SetEntryCaption(menu_, ids::kCmdApplySet, captions.apply);
    SetEntryCaption(menu_, ids::kCmdDeleteSet, captions.remove);
    SetEntryCaption(menu_, ids::kCmdEachEsc, captions.each);
    SetEntryChecked(menu_, ids::kCmdEachEsc, each_.Running());
}

bool Win32NamedSetsMenu::OnCommand(int id, int) {
    switch (id) {
    case ids::kCmdSaveSet: commands_.SaveSet(); return true;
    case ids::kCmdApplySet: commands_.ApplySet(); return true;
    case ids::kCmdDeleteSet: commands_.DeleteSet(); return true;
    case ids::kCmdEachEsc:
        // The entry turns the run on and off; its check mark is the run's.
        each_.Turn(!each_.Running());
        ApplyTexts();
        return true;
    default: return false;
    }
}

void Win32NamedSetsMenu::Refresh(SessionMode mode) {
    // The window also refreshes after a command, so a run just turned on is pumped without waiting
    // for a tick.
    if (each_.Running()) each_.Pump();
    SetEntryEnabled(menu_, ids::kCmdApplySet, CommandOffered(mode, ids::kCmdApplySet));
}

}  // namespace quorvex::win
