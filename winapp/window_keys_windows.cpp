// The Win32 window's keyboard: Enter applies a field or clicks a button and
// never closes the window, Up and Down step a field's spin buttons, F10
// opens the menu bar, and the rest (Tab, Esc, access keys) goes through
// the dialog manager's IsDialogMessage.
#include <windows.h>

#include <iterator>

#include "app/presenter/window_presenter.h"
#include "panel/control_ids.h"
#include "panel/gearing_panel.h"
#include "winapp/quorvex_window_windows.h"
#include "winapp/win32_control_view_windows.h"

namespace quorvex::win {

HWND QuorvexWindow::FocusedControl() const {
    HWND focus = GetFocus();
    while (focus && GetParent(focus) != window_) focus = GetParent(focus);
    return focus;
}

int QuorvexWindow::SpinOfField(HWND field) const {
    for (const SpinSpec& spec : SpinSpecs())
        if (field && view_->Control(spec.field) == field) return spec.spin;
    return 0;
}

void QuorvexWindow::OnEnter() {
    HWND focus = FocusedControl();
    if (!focus) return;
    wchar_t windowClass[32] = {};
    GetClassNameW(focus, windowClass, int(std::size(windowClass)));
    const LONG style = GetWindowLongW(focus, GWL_STYLE);
    if (lstrcmpiW(windowClass, L"Button") == 0 && (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
        SendMessageW(focus, BM_CLICK, 0, 0);
        return;
    }
    if (ApplyFocusedField(focus)) return;
    SetFocus(GetNextDlgTabItem(window_, focus, FALSE));
}

bool QuorvexWindow::ApplyFocusedField(HWND focus) {
    wchar_t windowClass[32] = {};
    GetClassNameW(focus, windowClass, int(std::size(windowClass)));
    if (lstrcmpiW(windowClass, L"Edit") != 0 || (GetWindowLongW(focus, GWL_STYLE) & ES_READONLY) != 0) return false;
    // A calculator field counts as a click of its spin buttons that moves
    // nothing: the value is kept within range and the maximum recomputed.
    const int spin = SpinOfField(focus);
    if (spin != 0 && spin != ids::kLowEndSpin && spin != ids::kHighEndSpin) {
        presenter_->SpinClick(spin, 0);
        RefreshCommands();
        return true;
    }
    if (focus == view_->Control(ids::kSpeedField)) {
        view_->RepaintControl(ids::kSpeedField);  // its colour follows the value against the maximum
        SetFocus(GetNextDlgTabItem(window_, focus, FALSE));
        return true;
    }
    return false;
}

bool QuorvexWindow::PreTranslate(MSG& msg) {
    if (window_ == nullptr) return false;
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_UP || msg.wParam == VK_DOWN) &&
        GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        // Up and Down in a field with spin buttons step them.
        HWND focus = FocusedControl();
        const int spin = SpinOfField(focus);
        if (spin != 0 && view_->IsVisible(spin) && view_->IsEnabled(spin)) {
            presenter_->SpinClick(spin, msg.wParam == VK_UP ? 1 : -1);
            RefreshCommands();
            return true;
        }
    }
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F10 && GetKeyState(VK_SHIFT) >= 0 &&
        (msg.hwnd == window_ || IsChild(window_, msg.hwnd))) {
        // F10 opens the menu bar from any control, as Alt does.
        SendMessageW(window_, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
    }
    if (about_ && IsDialogMessageW(about_, &msg)) return true;
    return IsDialogMessageW(window_, &msg) != 0;
}

}  // namespace quorvex::win
