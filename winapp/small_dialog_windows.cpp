/*
 * Builds a modal dialog's template as a flat run of 16-bit words, runs it, and reads text back
 * from its controls. The words follow the fixed order in which Windows reads a DLGTEMPLATE, header
 * first and then the items, so no push can be moved or left out, not even a zero.
 */
#include "winapp/small_dialog_windows.h"

namespace quorvex::win {
namespace {

void PutText(std::vector<WORD>& out, const std::wstring& text) {
    for (wchar_t c : text) out.push_back(static_cast<WORD>(c));
    out.push_back(0);
}

// Each item must start on a DWORD boundary counted from the template's start. The elements are 16
// bits wide, so an even count is enough: 23 words get one zero as padding, 24 get none.
void AlignToDword(std::vector<WORD>& out) {
    if (out.size() % 2 != 0) out.push_back(0);
}

void PutDword(std::vector<WORD>& out, DWORD value) {
    out.push_back(LOWORD(value));
    out.push_back(HIWORD(value));
}

}  // namespace

std::vector<WORD> BuildDialogTemplate(const DialogFrame& frame, const std::vector<DialogItem>& items) {
    std::vector<WORD> out;
    const DWORD style = DS_MODALFRAME | DS_SETFONT | DS_SHELLFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    PutDword(out, style);
    PutDword(out, 0);  // extended style
    out.push_back(static_cast<WORD>(items.size()));
    out.push_back(0);  // x, y: DS_CENTER places it
    out.push_back(0);
    out.push_back(static_cast<WORD>(frame.cx));
    out.push_back(static_cast<WORD>(frame.cy));
    out.push_back(0);  // no menu
    out.push_back(0);  // the dialog class
    PutText(out, frame.title);
    // The point size and the face name are expected here because the style has DS_SETFONT.
    out.push_back(frame.points);
    PutText(out, frame.fontFace);
    for (const DialogItem& item : items) {
        AlignToDword(out);
        PutDword(out, item.style | WS_CHILD | WS_VISIBLE);
        PutDword(out, 0);
        for (short v : {item.x, item.y, item.cx, item.cy}) out.push_back(static_cast<WORD>(v));
        out.push_back(item.id);
        // 0xFFFF tells Windows that the next word is a class atom and not the first character of a
        // class name.
        if (item.className.empty()) {
            out.push_back(0xFFFF);
            out.push_back(static_cast<WORD>(item.atom));
        } else {
            PutText(out, item.className);
        }
        PutText(out, item.text);
        out.push_back(0);  // no creation data
    }
    return out;
}

INT_PTR RunDialog(HWND owner, const std::vector<WORD>& words, DLGPROC proc, LPARAM param) {
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()),
                                   owner, proc, param);
}

std::wstring ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    const int length = item ? GetWindowTextLengthW(item) : 0;
    if (length <= 0) return {};
    // One character more than the length, for the terminator that GetWindowTextW writes. The
    // result is then cut to what was really copied.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(item, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace quorvex::win
