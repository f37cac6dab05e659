#include "winapp/file_dialog_windows.h"

#include <commdlg.h>

#include <vector>

#include "winapp/wide_text_windows.h"

namespace quorvex::win {
namespace {

// "name\0pattern\0...\0\0"; "Parameter files (*.cfg)" already names its pattern.
std::wstring FilterText(const FileDialogRequest& request) {
    std::wstring text;
    for (const auto& [name, pattern] : request.filters) {
        std::string shown = name;
        if (!pattern.empty() && name.find('(') == std::string::npos) shown += " (" + pattern + ")";
        text += Widen(shown);
        text.push_back(L'\0');
        text += Widen(pattern.empty() ? std::string("*.*") : pattern);
        text.push_back(L'\0');
    }
    text.push_back(L'\0');
    return text;
}

std::wstring Slashed(std::wstring path) {
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

}  // namespace

std::optional<std::string> RunFileDialog(HWND owner, const FileDialogRequest& request) {
    constexpr DWORD kPathRoom = 32768;  // the longest path Windows takes
    std::vector<wchar_t> path(kPathRoom, L'\0');
    const std::wstring initial = Slashed(Widen(request.initialName));
    if (initial.size() < kPathRoom) std::copy(initial.begin(), initial.end(), path.begin());
    const std::wstring filters = FilterText(request);
    const std::wstring title = Widen(request.title);
    const std::wstring extension = Widen(request.defaultExtension);
    const std::wstring folder = Slashed(Widen(request.initialFolder));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = kPathRoom;
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST |
                   (request.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) return std::nullopt;
    return Narrow(std::wstring(path.data()));
}

}  // namespace quorvex::win
