// Help > Help and Help > About of the Win32 window.
#include <windows.h>

#include <shellapi.h>

#include "app/presenter/about_texts.h"
#include "app/presenter/help_page.h"
#include "app/presenter/outcome_reporter.h"
#include "base/atomic_file.h"
#include "files/named_sets.h"
#include "files/settings_history.h"
#include "files/update_backup.h"
#include "protocol/session.h"
#include "winapp/about_box_windows.h"
#include "winapp/quorvex_window_windows.h"
#include "winapp/wide_text_windows.h"
#include "winapp/win32_control_view_windows.h"
#include "winapp/win32_dialog_host_windows.h"

namespace quorvex::win {
namespace {

std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Where the filled copy of the page goes: the user's temporary folder.
std::string TemporaryPage(bool chinese) {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return {};
    return Narrow(std::wstring(folder, length)) + (chinese ? "quorvex-help-zh.html" : "quorvex-help-en.html");
}

}  // namespace

void QuorvexWindow::OnHelp() {
    const bool chinese = outcomes_->Chinese();
    const std::string file = Backslashed(HelpFileOf(baseFolder_, chinese));
    const HelpFolders folders{BackupFolder(), HistoryFolder(), NamedSetsFolder(), Backslashed(languageFile_)};
    const std::optional<std::string> page = FilledHelpPage(file, folders);
    // The page names the user's folders: the browser is given a filled copy.
    const std::string shown = TemporaryPage(chinese);
    std::string error;
    if (!page || shown.empty() || !WriteFileAtomically(shown, *page, error)) {
        host_->TellNow(outcomes_->OutcomeText("helpMissing") + "\n" + file, MessageIcon::Exclamation);
        return;
    }
    openedHelp_ = shown;
    if (helpOpener_) {
        helpOpener_(shown);
        return;
    }
    ShellExecuteW(window_, L"open", Widen(shown).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void QuorvexWindow::OnAbout() {
    const AboutTexts texts = AboutTextsOf(session_->Texts(), *backend_.hid);
    RunAboutBox(window_, texts, view_->Dpi(), view_->ChineseFont(), [this](HWND box) {
        about_ = box;
        if (aboutSeen_) aboutSeen_(box);
    });
    about_ = nullptr;
}

}  // namespace quorvex::win
