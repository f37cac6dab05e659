// UTF-8, the core's text, to and from UTF-16, the Windows API's.  Bytes
// that are no UTF-8 come out as U+FFFD, never as an error.
#pragma once

#include <string>

namespace quorvex::win {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
std::string Narrow(const wchar_t* text, int length);

}  // namespace quorvex::win
