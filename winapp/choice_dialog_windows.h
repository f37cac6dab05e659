// The list-choice dialog: a prompt, a list of entries, OK and Cancel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvex::win {

constexpr WORD kChoicePromptId = 110;
constexpr WORD kChoiceListId = 111;

struct ChoiceDialogTexts {
    std::wstring title, prompt, ok, cancel;
    std::wstring fontFace = L"MS Shell Dlg";
};

// The position of the entry chosen (the first is selected at the start; a
// double click chooses too); nullopt for Cancel, Esc or the close box.
std::optional<std::size_t> ChooseDialog(HWND owner, const ChoiceDialogTexts& texts,
                                        const std::vector<std::wstring>& choices);

}  // namespace quorvex::win
