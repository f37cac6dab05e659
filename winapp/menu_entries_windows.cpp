/*
 * Edits and queries the items of a Win32 menu by command id, turning UTF-8 captions into wide text
 * on the way in and back on the way out. Nothing is kept here: the HMENU holds all the state, so a
 * query reads what an earlier insertion or setter left. A query for an id the menu lacks answers
 * -1, an empty string or false.
 */
#include "winapp/menu_entries_windows.h"

#include "winapp/wide_text_windows.h"

namespace quorvex::win {

void InsertEntry(HMENU menu, int before, UINT id, const std::string& caption) {
    std::wstring text = Widen(caption);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    if (id == 0 && caption.empty()) {
        item.fMask = MIIM_FTYPE;
        item.fType = MFT_SEPARATOR;
    } else {
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
        item.fType = MFT_STRING;
        item.wID = id;
        item.dwTypeData = text.data();
    }
    // A negative position becomes the item count: in a menu of 5 items the new one gets index 5,
    // after the last.
    const UINT at = before < 0 ? static_cast<UINT>(GetMenuItemCount(menu)) : static_cast<UINT>(before);
    InsertMenuItemW(menu, at, TRUE, &item);
}

void SetEntryCaption(HMENU menu, UINT id, const std::string& caption) {
    std::wstring text = Widen(caption);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    item.dwTypeData = text.data();
    SetMenuItemInfoW(menu, id, FALSE, &item);
}

void SetEntryEnabled(HMENU menu, UINT id, bool enabled) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void SetEntryChecked(HMENU menu, UINT id, bool checked) {
    CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

int EntryPosition(HMENU menu, UINT id) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == id) return i;
    return -1;
}

std::string EntryCaption(HMENU menu, UINT id) {
    wchar_t text[512] = L"";
    const int length = GetMenuStringW(menu, id, text, 512, MF_BYCOMMAND);
    return length > 0 ? Narrow(text, length) : std::string();
}

bool EntryEnabled(HMENU menu, UINT id) {
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    return state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

bool EntryChecked(HMENU menu, UINT id) {
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    // GetMenuState answers a missing id with -1, all bits set, which without the first test would
    // read as checked.
    return state != UINT(-1) && (state & MF_CHECKED);
}

}  // namespace quorvex::win
