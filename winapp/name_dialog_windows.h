// The name-entry dialog: a prompt, a field, OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "winapp/small_dialog_windows.h"

namespace quorvex::win {

// The dialog's controls, for whoever drives it by messages.
constexpr WORD kNamePromptId = 100;
constexpr WORD kNameFieldId = 101;

struct NameDialogTexts {
    std::wstring title, prompt, ok, cancel;
    std::wstring fontFace = L"MS Shell Dlg";
};

// The text typed when OK closes the dialog; nullopt for Cancel, Esc or the close box.
std::optional<std::wstring> AskNameDialog(HWND owner, const NameDialogTexts& texts);

}  // namespace quorvex::win
