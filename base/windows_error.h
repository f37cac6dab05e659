// The system's text for a Windows error code, as UTF-8 (Windows files only).
#pragma once

#include <windows.h>

#include <string>

#include "base/file_path.h"

namespace quorvex {

inline std::string WindowsErrorText(DWORD code) {
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast and the
    // LocalFree below. On failure length is 0 and text stays null, which leads to the numbered
    // fallback.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", length);
    if (text != nullptr) ::LocalFree(text);
    // System messages usually end in a full stop and line break, which would disturb a surrounding
    // sentence.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) return "Windows error " + std::to_string(code);
    return Utf8FromPath(std::filesystem::path(message));
}

}  // namespace quorvex
