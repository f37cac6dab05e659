// Drives the modal dialogs a call opens, as a person would, by messages: a
// thread timer that fires inside the dialog's own message loop finds the
// dialog on top (the one enabled dialog of this thread) and runs the next
// step on it.  A dialog that never comes ends the steps after a bounded
// number of fires, so that a broken dialog fails the test instead of
// hanging it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace quorvex::test {

class DialogDriver {
public:
    using Step = std::function<void(HWND dialog)>;
    explicit DialogDriver(std::vector<Step> steps);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Steps run so far; whether the driver gave up waiting for a dialog.
    std::size_t Done() const { return done_; }
    bool GaveUp() const { return gaveUp_; }

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD);
    void OnFire();

    std::vector<Step> steps_;
    std::size_t done_ = 0;
    bool gaveUp_ = false;
    int idleFires_ = 0;
    HWND last_ = nullptr;
    UINT_PTR timer_ = 0;
};

// The enabled dialog of this thread on top, nullptr when none is open.
HWND TopDialog();
// Types text into control id as keystrokes (WM_CHAR).
void TypeText(HWND dialog, int id, const std::wstring& text);
// Clicks button id (BM_CLICK).
void ClickButton(HWND dialog, int id);
// Posts a key to the dialog, as IsDialogMessage sees a key pressed in it.
void PressKey(HWND dialog, WPARAM key);
// The id of the dialog's default push button, the one Enter presses; 0 when none.
int DefaultButton(HWND dialog);
// The longest text of the dialog's static controls: a message box's message.
std::wstring MessageText(HWND dialog);
std::wstring WindowText(HWND window);

}  // namespace quorvex::test
