/*
 * Implements a child window that draws wrapped text itself. SetText stores the text and
 * invalidates the window, and Paint later draws it with the font last received by WM_SETFONT.
 * Measuring and painting share the same rectangle and wrapping flags, so they break lines alike.
 * Procedure finds the object through a pointer stored in the window, so the object must outlive
 * the window.
 */
#include "winapp/outcome_strip_windows.h"

#include "winapp/wide_text_windows.h"

namespace quorvex::win {
namespace {

constexpr wchar_t kClass[] = L"QuorvexOutcomeStrip";
constexpr int kMargin = 3;
// DT_EDITCONTROL breaks a word too long for the line, such as a path without spaces, and leaves
// out a last line that fits only partly. DT_NOPREFIX shows '&' as it is instead of underlining the
// next letter.
constexpr UINT kWrapping = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;

}  // namespace

int LineHeight(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return int(metrics.tmHeight + metrics.tmExternalLeading);
}

OutcomeStrip::OutcomeStrip(HWND parent) {
    // The static initialiser registers the class once per process, since registering the same name
    // again would fail.
    static const bool registered = [] {
        WNDCLASSW strip{};
        strip.lpfnWndProc = Procedure;
        strip.hInstance = GetModuleHandleW(nullptr);
        strip.lpszClassName = kClass;
        strip.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        strip.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        return RegisterClassW(&strip) != 0;
    }();
    (void)registered;
    // Created larger than its frame, so that the frame counts whole before the layout places it.
    window_ = CreateWindowExW(WS_EX_STATICEDGE, kClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 100, 100,
                              parent, nullptr, GetModuleHandleW(nullptr), this);
}

void OutcomeStrip::SetText(const std::string& text) {
    std::wstring wide = Widen(text);
    // The same text again causes no repaint.
    if (wide == text_) return;
    text_ = std::move(wide);
    SetWindowTextW(window_, text_.c_str());  // a screen reader reads the window's text
    InvalidateRect(window_, nullptr, TRUE);
}

std::string OutcomeStrip::Text() const { return Narrow(text_); }

int OutcomeStrip::StripHeight() const {
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    // The client rectangle starts at 0, so its bottom is its height. With a frame of 2 and lines
    // of 16 pixels the strip needs 4 * 16 + 2 * 3 + 2 = 72.
    const int frame = int(outer.bottom - outer.top) - int(client.bottom);
    return kLines * (lineHeight_ > 0 ? lineHeight_ : LineHeight(font_)) + 2 * kMargin + frame;
}

RECT OutcomeStrip::TextRect() const {
    RECT rect{};
    GetClientRect(window_, &rect);
    InflateRect(&rect, -kMargin, -kMargin);
    return rect;
}

int OutcomeStrip::TextHeight() const {
    RECT rect = TextRect();
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    // DT_CALCRECT draws nothing and moves the rectangle's bottom to the end of the text, so the
    // result can exceed the height of TextRect.
    DrawTextW(dc, text_.c_str(), int(text_.size()), &rect, kWrapping | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return int(rect.bottom - rect.top);
}

void OutcomeStrip::Paint() {
    PAINTSTRUCT paint;
    // BeginPaint also validates the window; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(window_, &paint);
    HGDIOBJ old = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT rect = TextRect();
    DrawTextW(dc, text_.c_str(), int(text_.size()), &rect, kWrapping);
    SelectObject(dc, old);
    EndPaint(window_, &paint);
}

LRESULT CALLBACK OutcomeStrip::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive before this one find no pointer and get the default handling. This one
    // goes on to DefWindowProcW as well, whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<OutcomeStrip*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self) {
        switch (message) {
        case WM_PAINT: self->Paint(); return 0;
        case WM_SETFONT:
            // The default procedure does not keep a font for a custom class, so it is held here.
            // It is borrowed: whoever sent it deletes it, after giving the strip another.
            self->font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(self->font_);
        // The line breaks depend on the width, so a new size repaints the whole strip, not just
        // the uncovered part.
        case WM_SIZE: InvalidateRect(window, nullptr, TRUE); break;
        default: break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quorvex::win
