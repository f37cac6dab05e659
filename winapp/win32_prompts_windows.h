// The presenter's Prompts in the Win32 window: the name entry, the list
// choice, the window's own Yes/No question and message box (the dialog
// host's AskNow and TellNow, No the default), the Save As dialog.  Texts
// are UTF-8 in and out; the small dialogs take the Chinese face while the
// window shows Chinese.
#pragma once

#include <windows.h>

#include <string>

#include "app/presenter/prompts.h"

namespace quorvex {
class LanguageFile;
}

namespace quorvex::win {

class Win32DialogHost;

class Win32Prompts final : public Prompts {
public:
    // owner: the window the dialogs belong to, whose title they carry;
    // texts: the window's language; all outlive it.
    Win32Prompts(HWND owner, const LanguageFile& texts, Win32DialogHost& host)
        : owner_(owner), texts_(texts), host_(host) {}

    std::optional<std::string> AskName(const std::string& prompt) override;
    std::optional<std::string> ChooseOne(const std::string& prompt, const std::vector<std::string>& choices) override;
    bool AskYesNo(Question question, const std::string& text) override;
    void Tell(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;

    HWND Owner() const { return owner_; }
    // The small dialogs' face for the window's language.
    std::wstring FontFace() const;

private:
    std::wstring Title() const;

    HWND owner_;
    const LanguageFile& texts_;
    Win32DialogHost& host_;
};

}  // namespace quorvex::win
