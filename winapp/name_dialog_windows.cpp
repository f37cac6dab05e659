/*
 * Asks for one name in a small dialog built in memory. AskNameDialog passes the address of a local
 * NameState through RunDialog; NameProc keeps it in the dialog's own storage and fills it on OK
 * alone, so the state must outlast the dialog.
 */
#include "winapp/name_dialog_windows.h"

namespace quorvex::win {
namespace {

struct NameState {
    std::wstring typed;
};

INT_PTR CALLBACK NameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SendDlgItemMessageW(dialog, kNameFieldId, EM_LIMITTEXT, 256, 0);
        SetFocus(GetDlgItem(dialog, kNameFieldId));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* state = reinterpret_cast<NameState*>(GetWindowLongPtrW(dialog, DWLP_USER));
            state->typed = ItemText(dialog, kNameFieldId);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        // The dialog manager sends Esc and the close box as IDCANCEL too, so one branch serves all
        // three.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

std::optional<std::wstring> AskNameDialog(HWND owner, const NameDialogTexts& texts) {
    DialogFrame frame;
    frame.title = texts.title;
    frame.fontFace = texts.fontFace;
    // The field fills the width between margins of 7 (7 + 206 + 7 = 220), and Cancel ends flush
    // with it at 163 + 50 = 213.
    frame.cx = 220;
    frame.cy = 70;
    const std::vector<DialogItem> items = {
        {SS_LEFT, 7, 7, 206, 10, kNamePromptId, ItemClass::Static, L"", texts.prompt},
        {ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 206, 14, kNameFieldId, ItemClass::Edit, L"", L""},
        {BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 46, 50, 14, IDOK, ItemClass::Button, L"", texts.ok},
        {BS_PUSHBUTTON | WS_TABSTOP, 163, 46, 50, 14, IDCANCEL, ItemClass::Button, L"", texts.cancel},
    };
    NameState state;
    const INT_PTR result =
        RunDialog(owner, BuildDialogTemplate(frame, items), NameProc, reinterpret_cast<LPARAM>(&state));
    // OK on an empty field still returns a string, distinct from nullopt.
    if (result != IDOK) return std::nullopt;
    return state.typed;
}

}  // namespace quorvex::win
