#include "winapp/instance_mark_windows.h"

namespace quorvex::win {
namespace {

// Any value but 0 marks: GetPropW answers 0 for a window without the property.
HANDLE const kMarked = reinterpret_cast<HANDLE>(INT_PTR(1));

BOOL CALLBACK LookAt(HWND window, LPARAM found) {
    if (GetPropW(window, kInstanceProperty) == nullptr) return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

void MarkInstance(HWND window) { SetPropW(window, kInstanceProperty, kMarked); }

void UnmarkInstance(HWND window) { RemovePropW(window, kInstanceProperty); }

HWND FindRunningInstance() {
    HWND found = nullptr;
    EnumWindows(LookAt, reinterpret_cast<LPARAM>(&found));
    return found;
}

bool BringRunningInstanceForward() {
    HWND running = FindRunningInstance();
    if (running == nullptr) return false;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    // A box the running window shows comes forward with it.
    HWND popup = GetLastActivePopup(running);
    SetForegroundWindow(popup != nullptr ? popup : running);
    return true;
}

}  // namespace quorvex::win
