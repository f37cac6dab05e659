#include "winapp/choice_dialog_windows.h"

#include "winapp/small_dialog_windows.h"

namespace quorvex::win {
namespace {

struct ChoiceState {
    const std::vector<std::wstring>* choices = nullptr;
    std::optional<std::size_t> chosen;
};

void Choose(HWND dialog) {
    auto* state = reinterpret_cast<ChoiceState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    const LRESULT at = SendDlgItemMessageW(dialog, kChoiceListId, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR) return;  // nothing chosen: the dialog stays
    state->chosen = static_cast<std::size_t>(at);
    EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto* state = reinterpret_cast<const ChoiceState*>(lParam);
        for (const std::wstring& choice : *state->choices)
            SendDlgItemMessageW(dialog, kChoiceListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice.c_str()));
        SendDlgItemMessageW(dialog, kChoiceListId, LB_SETCURSEL, 0, 0);
        SetFocus(GetDlgItem(dialog, kChoiceListId));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == kChoiceListId && HIWORD(wParam) == LBN_DBLCLK)) {
            Choose(dialog);
            return TRUE;
        }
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

std::optional<std::size_t> ChooseDialog(HWND owner, const ChoiceDialogTexts& texts,
                                        const std::vector<std::wstring>& choices) {
    if (choices.empty()) return std::nullopt;
    DialogFrame frame;
    frame.title = texts.title;
    frame.fontFace = texts.fontFace;
    frame.cx = 260;
    frame.cy = 140;
    const std::vector<DialogItem> items = {
        {SS_LEFT, 7, 7, 246, 10, kChoicePromptId, ItemClass::Static, L"", texts.prompt},
        // Never sorted: the entries stay in the presenter's order.
        {LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 7, 20, 246, 94,
         kChoiceListId, ItemClass::ListBox, L"", L""},
        {BS_DEFPUSHBUTTON | WS_TABSTOP, 149, 119, 50, 14, IDOK, ItemClass::Button, L"", texts.ok},
        {BS_PUSHBUTTON | WS_TABSTOP, 203, 119, 50, 14, IDCANCEL, ItemClass::Button, L"", texts.cancel},
    };
    ChoiceState state;
    state.choices = &choices;
    RunDialog(owner, BuildDialogTemplate(frame, items), ChoiceProc, reinterpret_cast<LPARAM>(&state));
    return state.chosen;
}

}  // namespace quorvex::win
