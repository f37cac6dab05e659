// The strip along the bottom of the window that shows the whole text of the
// last outcome, wrapped over its lines (a path breaks where it must), in a
// sunken frame.
#pragma once

#include <windows.h>

#include <string>

namespace quorvex::win {

// The height of a line of font (character height and external leading).
int LineHeight(HFONT font);

class OutcomeStrip {
public:
    static constexpr int kLines = 4;

    explicit OutcomeStrip(HWND parent);
    OutcomeStrip(const OutcomeStrip&) = delete;
    OutcomeStrip& operator=(const OutcomeStrip&) = delete;

    void SetText(const std::string& text);  // UTF-8
    std::string Text() const;
    HWND Handle() const { return window_; }
    // The height of a line in the taller of the two languages' fonts, so
    // that the strip, and with it the window, keeps its height across a
    // language switch.
    void SetLineHeight(int pixels) { lineHeight_ = pixels; }
    // The strip's height: kLines lines, the margins and the frame.
    int StripHeight() const;
    // The height the text needs at the strip's width, and the room it has.
    int TextHeight() const;
    RECT TextRect() const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();

    HWND window_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring text_;
    int lineHeight_ = 0;
};

}  // namespace quorvex::win
