#include "winapp/console_text_windows.h"

#include <windows.h>

#include "winapp/wide_text_windows.h"

namespace quorvex::win {
namespace {

HANDLE Standard(bool error) {
    HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

}  // namespace

void PrintText(const std::string& text, bool error) {
    HANDLE out = Standard(error);
    if (out == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) out = Standard(error);
    DWORD mode = 0;
    if (out != nullptr && GetConsoleMode(out, &mode)) {
        const std::wstring wide = Widen(text);
        DWORD written = 0;
        WriteConsoleW(out, wide.c_str(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    DWORD written = 0;
    if (out != nullptr && WriteFile(out, text.data(), DWORD(text.size()), &written, nullptr)) return;
    MessageBoxW(nullptr, Widen(text).c_str(), L"quorvex", MB_OK | (error ? MB_ICONEXCLAMATION : 0));
}

}  // namespace quorvex::win
