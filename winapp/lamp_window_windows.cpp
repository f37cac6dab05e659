#include "winapp/lamp_window_windows.h"

namespace quorvex::win {
namespace {

constexpr wchar_t kClass[] = L"QuorvexLamps";

void PaintLamp(HDC dc, const Rect& rect, const Rect& origin, bool on) {
    HBRUSH fill = CreateSolidBrush(on ? RGB(0, 255, 0) : RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Outline on the rectangle's edge pixels, fill inside.
    Rectangle(dc, rect.left - origin.left, rect.top - origin.top, rect.right - origin.left, rect.bottom - origin.top);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(fill);
}

}  // namespace

LampWindow::LampWindow(HWND parent, std::function<LampFlags()> state) : state_(std::move(state)) {
    static const bool registered = [] {
        WNDCLASSW lamps{};
        lamps.lpfnWndProc = Procedure;
        lamps.hInstance = GetModuleHandleW(nullptr);
        lamps.lpszClassName = kClass;
        lamps.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        lamps.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        return RegisterClassW(&lamps) != 0;
    }();
    (void)registered;
    window_ = CreateWindowExW(WS_EX_TRANSPARENT, kClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 1, 1,
                              parent, nullptr, GetModuleHandleW(nullptr), this);
}

void LampWindow::Place(const LampPlaces& places) {
    places_ = places;
    SetWindowPos(window_, nullptr, places.both.left, places.both.top, places.both.Width(), places.both.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    painted_.reset();
    InvalidateRect(window_, nullptr, TRUE);
}

void LampWindow::Refresh() {
    if (painted_ && *painted_ == state_()) return;
    InvalidateRect(window_, nullptr, TRUE);
}

void LampWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    const LampFlags flags = state_();
    PaintLamp(dc, places_.usb, places_.both, flags.linkReady);
    PaintLamp(dc, places_.esc, places_.both, flags.escConnected);
    RECT all{};
    GetClientRect(window_, &all);
    // A paint clipped to part of a lamp proves nothing about the rest.
    if (EqualRect(&all, &paint.rcPaint) || (paint.rcPaint.left <= 0 && paint.rcPaint.top <= 0 &&
                                            paint.rcPaint.right >= all.right && paint.rcPaint.bottom >= all.bottom))
        painted_ = flags;
    EndPaint(window_, &paint);
}

LRESULT CALLBACK LampWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<LampWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
        self->Paint();
        return 0;
    }
    if (message == WM_NCHITTEST) return HTTRANSPARENT;  // clicks go to what lies below
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quorvex::win
