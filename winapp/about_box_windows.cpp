#include "winapp/about_box_windows.h"

#include <shellapi.h>

#include <string>

#include "winapp/wide_text_windows.h"
#include "winapp/window_fonts_windows.h"

namespace quorvex::win {
namespace {

constexpr int kUnit = 2;  // pixels per unit at 96 dpi

struct AboutState {
    const AboutTexts* texts;
    int dpi;
    bool chinese;
    const std::function<void(HWND)>* shown;
    HFONT text = nullptr, link = nullptr, small = nullptr;
};

int Px(const AboutState& s, int units) { return MulDiv(units * kUnit, s.dpi, 96); }

HWND Add(HWND box, const AboutState& s, const wchar_t* windowClass, const std::string& text, DWORD style, int id,
         int x, int y, int w, int h, HFONT font) {
    HWND control = CreateWindowExW(0, windowClass, Widen(text).c_str(), WS_CHILD | WS_VISIBLE | style, Px(s, x),
                                   Px(s, y), Px(s, w), Px(s, h), box, reinterpret_cast<HMENU>(INT_PTR(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void Build(HWND box, AboutState& s) {
    SetWindowTextW(box, Widen(s.texts->title).c_str());
    const bool chinese = s.chinese;
    s.text = CreateTextFont(s.dpi, chinese);
    s.link = CreateFaceFont(LatinFace(), MulDiv(16, s.dpi, 96), true, true);
    s.small = CreateFaceFont(chinese ? ChineseFace() : LatinFace(), MulDiv(10, s.dpi, 96));
    Add(box, s, L"STATIC", kProductName, SS_LEFT | SS_NOPREFIX, kAboutProduct, 57, 11, 67, 8, s.text);
    Add(box, s, L"STATIC", s.texts->version, SS_LEFT | SS_NOPREFIX, kAboutVersion, 125, 11, 52, 8, s.text);
    Add(box, s, L"STATIC", kCopyrightLine, SS_LEFT | SS_NOPREFIX, kAboutCopyright, 1, 25, 215, 8, s.text);
    HWND ok = Add(box, s, L"BUTTON", s.texts->ok, BS_DEFPUSHBUTTON | WS_TABSTOP, kAboutOk, 179, 8, 37, 16, s.text);
    Add(box, s, L"STATIC", kMakerWebAddress, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, kAboutLink, 55, 39, 116, 10, s.link);
    Add(box, s, L"STATIC", s.texts->library, SS_RIGHT | SS_NOPREFIX, kAboutLibraryVersion, 110, 50, 106, 8, s.small);
    RECT outer{0, 0, Px(s, 219), Px(s, 60)};
    AdjustWindowRectEx(&outer, DWORD(GetWindowLongW(box, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(box, GWL_EXSTYLE)));
    RECT owner{};
    GetWindowRect(GetParent(box), &owner);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    SetWindowPos(box, nullptr, (owner.left + owner.right - width) / 2, (owner.top + owner.bottom - height) / 2, width,
                 height, SWP_NOZORDER);
    SetFocus(ok);
}

INT_PTR CALLBACK Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<AboutState*>(GetWindowLongPtrW(box, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        s = reinterpret_cast<AboutState*>(lParam);
        Build(box, *s);
        if (*s->shown) PostMessageW(box, WM_APP, 0, 0);
        return FALSE;  // the focus is set
    case WM_APP:
        if (s && *s->shown) (*s->shown)(box);
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kAboutLink) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, RGB(0, 50, 255));
            SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        return FALSE;
    case WM_SETCURSOR:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(wParam)) == kAboutLink) {
            SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // the hand, only over the address
            SetWindowLongPtrW(box, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kAboutLink && HIWORD(wParam) == STN_CLICKED) {
            // A browser that cannot be started changes nothing here.
            ShellExecuteW(box, L"open", Widen(kMakerWebAddress).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            return TRUE;
        }
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        if (s) {
            DeleteObject(s->text);
            DeleteObject(s->link);
            DeleteObject(s->small);
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

void RunAboutBox(HWND owner, const AboutTexts& texts, int dpi, bool chinese, const std::function<void(HWND)>& shown) {
    // An empty template: the box places its controls itself, in pixels.
    struct alignas(DWORD) {
        DLGTEMPLATE header;
        WORD menu, windowClass, title;
    } blank{};
    blank.header.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AboutState state{&texts, dpi, chinese, &shown};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &blank.header, owner, Procedure,
                            reinterpret_cast<LPARAM>(&state));
}

}  // namespace quorvex::win
