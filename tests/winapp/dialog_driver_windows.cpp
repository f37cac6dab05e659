/*
 * Runs one step on each dialog as it appears, from a timer that the dialog's own message loop
 * dispatches. Fire passes each tick through g_driver to OnFire, which takes the dialog from
 * TopDialog and runs the next step if that dialog is not the one last handled. A driver must be
 * made before the call that opens the dialog, on the same thread, and only one may exist at a
 * time. The free functions are what steps use to type, click and read.
 */
#include "winapp/dialog_driver_windows.h"

namespace quorvex::test {
namespace {

// Fires without a new dialog before the driver gives up: far more than any
// dialog takes to open, as a loop bound, not a time.
constexpr int kMaxIdleFires = 3000;

DialogDriver* g_driver = nullptr;  // the one running; the timer's procedure has no data of its own

// #32770 is the system's window class for dialogs, message boxes included. A modal dialog disables
// its owner, so of nested dialogs only the innermost passes.
BOOL CALLBACK CollectDialog(HWND window, LPARAM found) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (lstrcmpW(name, L"#32770") == 0 && IsWindowEnabled(window)) *reinterpret_cast<HWND*>(found) = window;
    return TRUE;
}

BOOL CALLBACK LongestStatic(HWND child, LPARAM best) {
    wchar_t name[16] = L"";
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Static") == 0) {
        const std::wstring text = WindowText(child);
        auto* longest = reinterpret_cast<std::wstring*>(best);
        if (text.size() > longest->size()) *longest = text;
    }
    return TRUE;
}

// The push button drawn as the default, the one Enter presses.
BOOL CALLBACK DefaultPushButton(HWND child, LPARAM found) {
    if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
        *reinterpret_cast<int*>(found) = GetDlgCtrlID(child);
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND TopDialog() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), CollectDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

DialogDriver::DialogDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
    g_driver = this;
    // Without a window the id passed is ignored; the one returned is what KillTimer needs.
    timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &DialogDriver::Fire);
}

DialogDriver::~DialogDriver() {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    g_driver = nullptr;
}

void CALLBACK DialogDriver::Fire(HWND, UINT, UINT_PTR, DWORD) {
    if (g_driver != nullptr) g_driver->OnFire();
}

void DialogDriver::OnFire() {
    // After the last step idle fires are no longer counted either, so that step must see its
    // dialog closed, or the modal call goes on waiting.
    if (done_ >= steps_.size() || gaveUp_) return;
    HWND dialog = TopDialog();
    // A dialog already handled counts as idle, so no step runs twice on one that is still closing.
    // The 3000th idle fire in a row gives up.
    if (dialog == nullptr || dialog == last_) {
        if (++idleFires_ < kMaxIdleFires) return;
        gaveUp_ = true;
        if (dialog != nullptr) {
            // No answers a Yes/No box, which has no Cancel; Cancel ends the dialogs that have one.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
        return;
    }
    idleFires_ = 0;
    last_ = dialog;
    // Counted, and last_ set, before the call: a step that opens a dialog returns only when that
    // one closes, and the fires in between enter OnFire again.
    const Step step = steps_[done_++];  // a step may open the next dialog
    step(dialog);
}

void TypeText(HWND dialog, int id, const std::wstring& text) {
    HWND control = GetDlgItem(dialog, id);
    for (wchar_t c : text) SendMessageW(control, WM_CHAR, WPARAM(c), 1);
}

// Sent, not posted: it returns after the click is handled, which includes any modal dialog the
// click opens.
void ClickButton(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void PressKey(HWND dialog, WPARAM key) {
    PostMessageW(dialog, WM_KEYDOWN, key, 1);
    // The top two bits say that the key was down and is now released.
    PostMessageW(dialog, WM_KEYUP, key, LPARAM(0xC0000001));
}

int DefaultButton(HWND dialog) {
    int found = 0;
    EnumChildWindows(dialog, DefaultPushButton, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::wstring MessageText(HWND dialog) {
    std::wstring longest;
    EnumChildWindows(dialog, LongestStatic, reinterpret_cast<LPARAM>(&longest));
    return longest;
}

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One more for the terminating null, which the resize below takes off again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace quorvex::test
