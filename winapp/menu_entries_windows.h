// Entries added to a drop-down menu of the Win32 window, found by their
// command ids.
#pragma once

#include <windows.h>

#include <string>

namespace quorvex::win {

// Inserts an entry (caption UTF-8, with its '&' access key) or, with an
// empty caption and id 0, a separator before position before (-1: at the end).
void InsertEntry(HMENU menu, int before, UINT id, const std::string& caption);
// The entry's caption, its grey and its check mark, by command id.
void SetEntryCaption(HMENU menu, UINT id, const std::string& caption);
void SetEntryEnabled(HMENU menu, UINT id, bool enabled);
void SetEntryChecked(HMENU menu, UINT id, bool checked);
// The position of the entry with command id, -1 when there is none.
int EntryPosition(HMENU menu, UINT id);
// The entry's caption as UTF-8, "" when there is none.
std::string EntryCaption(HMENU menu, UINT id);
bool EntryEnabled(HMENU menu, UINT id);
bool EntryChecked(HMENU menu, UINT id);

}  // namespace quorvex::win
