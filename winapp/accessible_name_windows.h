// A control's name for a screen reader, set through the system's annotation
// service (IAccPropServices), so that a list or field that shares its caption
// with another control, or has none before it, is still named.
#pragma once

#include <windows.h>

#include <string>

namespace quorvex::win {

// False when the service is not there (the name is then the label's).
bool AnnotateName(HWND control, const std::wstring& name);

}  // namespace quorvex::win
