#include "winapp/window_fonts_windows.h"

#include <algorithm>

namespace quorvex::win {
namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool FaceInstalled(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

}  // namespace

std::wstring FirstInstalledFace(std::initializer_list<const wchar_t*> faces) {
    const wchar_t* last = L"";
    for (const wchar_t* face : faces) {
        if (FaceInstalled(face)) return face;
        last = face;
    }
    return last;
}

std::wstring LatinFace() {
    static const std::wstring face = FirstInstalledFace({L"Arial", L"Liberation Sans", L"Arimo"});
    return face;
}

std::wstring ChineseFace() {
    static const std::wstring face = FirstInstalledFace(
        {L"Microsoft YaHei UI", L"SimSun", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC"});
    return face;
}

HFONT CreateFaceFont(const std::wstring& face, int pixels, bool bold, bool underline) {
    LOGFONTW font{};
    font.lfHeight = -std::max(1, pixels);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

HFONT CreateTemplateFont(int dpi) {
    static const std::wstring face =
        FirstInstalledFace({L"\u5B8B\u4F53", L"SimSun", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC"});
    return CreateFaceFont(face, MulDiv(12, std::max(1, dpi), 72));
}

HFONT CreateTextFont(int dpi, bool chinese) {
    return CreateFaceFont(chinese ? ChineseFace() : LatinFace(), (15 * std::max(1, dpi) + 48) / 96);
}

Size BaseUnitsOf(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE letters{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return Size{std::max(1, int((letters.cx / 26 + 1) / 2)), std::max(1, int(metrics.tmHeight))};
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

}  // namespace quorvex::win
