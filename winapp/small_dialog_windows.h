// Small modal dialogs built in memory (a DLGTEMPLATE), in dialog units of
// their own font: the name entry, the list choice and the history list.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quorvex::win {

// The predefined classes a dialog item may name by atom.
enum class ItemClass : WORD { Button = 0x0080, Edit = 0x0081, Static = 0x0082, ListBox = 0x0083 };

struct DialogItem {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    ItemClass atom = ItemClass::Static;
    std::wstring className;  // a registered class ("SysListView32"); the atom when empty
    std::wstring text;
};

struct DialogFrame {
    std::wstring title;
    std::wstring fontFace = L"MS Shell Dlg";
    WORD points = 9;  // about the main window's 15 pixels at 96 dpi
    short cx = 200, cy = 100;
};

// The template's words, ready for DialogBoxIndirectParamW.
std::vector<WORD> BuildDialogTemplate(const DialogFrame& frame, const std::vector<DialogItem>& items);

// Runs the dialog modally over owner; proc gets param with WM_INITDIALOG.
INT_PTR RunDialog(HWND owner, const std::vector<WORD>& words, DLGPROC proc, LPARAM param);

// The text of control id of dialog.
std::wstring ItemText(HWND dialog, int id);

}  // namespace quorvex::win
