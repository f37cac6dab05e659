// One running window per desktop: the running instance marks its window
// with a property; a later start looks for that property among the
// top-level windows, brings the marked window forward and ends.
#pragma once

#include <windows.h>

namespace quorvex::win {

// The property's name on the running instance's window.
inline constexpr wchar_t kInstanceProperty[] = L"Tarnwell.Quorvex.Instance";

void MarkInstance(HWND window);
void UnmarkInstance(HWND window);
// The marked window of another process; nullptr when none runs.
HWND FindRunningInstance();
// Restores the running instance's window and brings it to the front; false
// when none runs.
bool BringRunningInstanceForward();

}  // namespace quorvex::win
