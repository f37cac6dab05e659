/*
 * Converts in two passes: a call without a buffer measures the result, and a second one fills a
 * string of exactly that size. Lengths are passed explicitly, so embedded zeros survive and no
 * terminator is counted. Empty input returns early, because the API reports a zero length as an
 * error.
 */
#include "winapp/wide_text_windows.h"

#include <windows.h>

namespace quorvex::win {

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    const int size = int(text.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(std::size_t(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), needed);
    return wide;
}

std::string Narrow(const wchar_t* text, int length) {
    if (text == nullptr || length <= 0) return {};
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string narrow(std::size_t(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::string Narrow(const std::wstring& text) { return Narrow(text.data(), int(text.size())); }

}  // namespace quorvex::win
