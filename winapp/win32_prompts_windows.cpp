/*
 * Widens the presenter's UTF-8 prompts for the modal dialogs and narrows a typed name on the way
 * back, with an empty optional where a dialog gave no result. Title, button texts and font face
 * are looked up at each call, so a small dialog follows the window's current title and language.
 */
#include "winapp/win32_prompts_windows.h"

#include "app/presenter/dialog_button_texts.h"
#include "i18n/language_file.h"
#include "winapp/choice_dialog_windows.h"
#include "winapp/file_dialog_windows.h"
#include "winapp/name_dialog_windows.h"
#include "winapp/wide_text_windows.h"
#include "winapp/win32_dialog_host_windows.h"
#include "winapp/window_fonts_windows.h"

namespace quorvex::win {

std::wstring Win32Prompts::Title() const {
    wchar_t title[256] = L"";
    // Without an owner the title stays empty; a long one is cut to 255 characters plus the
    // terminator.
    if (owner_ != nullptr) GetWindowTextW(owner_, title, 256);
    return title;
}

std::wstring Win32Prompts::FontFace() const {
    // The main window's faces: the dialog manager's own has no Chinese glyphs under wine.
    return texts_.LangFlag() == 1 ? ChineseFace() : LatinFace();
}

std::optional<std::string> Win32Prompts::AskName(const std::string& prompt) {
    const DialogButtonTexts buttons = DialogButtonTextsOf(texts_);
    const std::optional<std::wstring> name =
        AskNameDialog(owner_, {Title(), Widen(prompt), Widen(buttons.ok), Widen(buttons.cancel), FontFace()});
    if (!name) return std::nullopt;
    return Narrow(*name);
}

std::optional<std::string> Win32Prompts::ChooseOne(const std::string& prompt, const std::vector<std::string>& choices) {
    const DialogButtonTexts buttons = DialogButtonTextsOf(texts_);
    std::vector<std::wstring> wide;
    for (const std::string& choice : choices) wide.push_back(Widen(choice));
    const std::optional<std::size_t> at =
        ChooseDialog(owner_, {Title(), Widen(prompt), Widen(buttons.ok), Widen(buttons.cancel), FontFace()}, wide);
    // With three choices only 0 to 2 pass; with an empty list no index does.
    if (!at || *at >= choices.size()) return std::nullopt;
    // Returns the caller's own string, not the widened copy converted back, so it matches its
    // entry byte for byte.
    return choices[*at];
}

bool Win32Prompts::AskYesNo(Question question, const std::string& text) { return host_.AskNow(question, text); }

void Win32Prompts::Tell(const std::string& text, MessageIcon icon) { host_.TellNow(text, icon); }

std::optional<std::string> Win32Prompts::ChooseSaveFile(const FileDialogRequest& request) {
    return RunFileDialog(owner_, request);
}

}  // namespace quorvex::win
