// window-probe.exe: what the windows of other programs show, as any Windows
// program can learn it from outside, one tab-separated UTF-8 line each.  The
// window check runs it under the window's wine server to know where to click
// and to read what each click did.
//   window HWND OWNER PID CLASS LEFT TOP RIGHT BOTTOM ENABLED TITLE EXTRA
//   control HWND TOPLEVEL ID CLASS LEFT TOP RIGHT BOTTOM ENABLED VISIBLE TEXT EXTRA
//   tool TOOLBAR TOPLEVEL COMMAND LEFT TOP RIGHT BOTTOM ENABLED CHECKED
//   font FACE PIXELS
//   cut HWND ID TEXT "width NEEDS"|"height NEEDS" HAS
// Every visible top-level window is listed, then all its descendants;
// rectangles are in screen pixels.  EXTRA holds a drop-down list's "sel=I
// count=N item=TEXT"; a list's (also the one a drop-down list opens) "sel=I
// count=N top=T itemheight=H client=X,Y", its client area's corner on the
// screen; a progress bar's "pos=P max=M"; a check box's "check=C".  Tabs,
// line ends and backslashes in texts are written \t, \n, \r and \\.  With
// --fit, a "cut" line is a text of a visible control of that window that
// needs more room than the control gives it.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

std::string Field(const std::wstring& text) {
    std::string out;
    for (const char c : Utf8(text)) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Hex(const void* handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(handle)));
    return text;
}

std::string Rect(const RECT& r) {
    return std::to_string(r.left) + "\t" + std::to_string(r.top) + "\t" + std::to_string(r.right) + "\t" +
           std::to_string(r.bottom);
}

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = L"";
    ::GetClassNameW(hwnd, name, 256);
    return name;
}

// WM_GETTEXT with a time limit: a hung window must not hang the probe.
std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, 2000, &got))
        return {};
    text.resize(got);
    return text;
}

LRESULT Ask(HWND hwnd, UINT message, WPARAM w = 0, LPARAM l = 0) {
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(hwnd, message, w, l, SMTO_ABORTIFHUNG, 2000, &result)) return -1;
    return static_cast<LRESULT>(result);
}

std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    const LRESULT count = Ask(combo, CB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = Ask(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
        if (length < 0) {
            items.emplace_back();
            continue;
        }
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        const LRESULT got = Ask(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        items.push_back(item);
    }
    return items;
}

// Window class names compare without case, as Windows compares them.
bool IsClass(const std::wstring& name, const wchar_t* want) { return ::lstrcmpiW(name.c_str(), want) == 0; }

std::string Extra(HWND hwnd, const std::wstring& cls) {
    if (IsClass(cls, L"ComboBox")) {
        const std::vector<std::wstring> items = ComboItems(hwnd);
        const LRESULT sel = Ask(hwnd, CB_GETCURSEL);
        std::string extra = "sel=" + std::to_string(sel) + " count=" + std::to_string(items.size());
        if (sel >= 0 && static_cast<std::size_t>(sel) < items.size())
            extra += " item=" + Field(items[static_cast<std::size_t>(sel)]);
        return extra;
    }
    if (IsClass(cls, PROGRESS_CLASSW))
        return "pos=" + std::to_string(Ask(hwnd, PBM_GETPOS)) + " max=" + std::to_string(Ask(hwnd, PBM_GETRANGE, FALSE));
    if (IsClass(cls, L"Button")) {
        const LONG kind = ::GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON ||
            kind == BS_3STATE || kind == BS_AUTO3STATE)
            return "check=" + std::to_string(Ask(hwnd, BM_GETCHECK));
    }
    // A list, also the one a drop-down list opens: item i lies at client
    // y + (i - top) * itemheight.
    if (IsClass(cls, L"ListBox") || IsClass(cls, L"ComboLBox")) {
        POINT origin{0, 0};
        ::MapWindowPoints(hwnd, nullptr, &origin, 1);
        return "sel=" + std::to_string(Ask(hwnd, LB_GETCURSEL)) + " count=" + std::to_string(Ask(hwnd, LB_GETCOUNT)) +
               " top=" + std::to_string(Ask(hwnd, LB_GETTOPINDEX)) +
               " itemheight=" + std::to_string(Ask(hwnd, LB_GETITEMHEIGHT)) + " client=" + std::to_string(origin.x) +
               "," + std::to_string(origin.y);
    }
    return {};
}


// A toolbar's buttons: their rectangles and states come back through memory
// of the toolbar's own process, as for any program that looks at another's
// toolbar.
void PrintToolbar(HWND toolbar, HWND top) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(toolbar, &pid);
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return;
    void* remote = ::VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote) {
        const LRESULT count = Ask(toolbar, TB_BUTTONCOUNT);
        for (LRESULT i = 0; i < count; ++i) {
            TBBUTTON button{};
            RECT rect{};
            SIZE_T got = 0;
            if (!Ask(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)) ||
                !::ReadProcessMemory(process, remote, &button, sizeof button, &got) || got != sizeof button)
                continue;
            if (button.fsStyle & BTNS_SEP) continue;
            if (!Ask(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)) ||
                !::ReadProcessMemory(process, remote, &rect, sizeof rect, &got) || got != sizeof rect)
                continue;
            ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
            std::printf("tool\t%s\t%s\t%d\t%s\t%d\t%d\n", Hex(toolbar).c_str(), Hex(top).c_str(), button.idCommand,
                        Rect(rect).c_str(), (button.fsState & TBSTATE_ENABLED) ? 1 : 0,
                        (button.fsState & TBSTATE_CHECKED) ? 1 : 0);
        }
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
}

// The room a control leaves its text, as the standard controls paint it
// (button and list frames, a check box's box), and how they lay it out; none
// for controls without a caption to measure.
struct Room {
    int width = 0;
    int height = 0;
    UINT format = DT_SINGLELINE;  // DrawText flags the control paints with
};

bool IsCheckKind(LONG kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON ||
           kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool RoomFor(HWND hwnd, const std::wstring& cls, Room& room) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    room.width = client.right - client.left;
    room.height = client.bottom - client.top;
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    const int edge = ::GetSystemMetrics(SM_CXEDGE);
    if (IsClass(cls, L"Static")) {
        const LONG kind = style & SS_TYPEMASK;
        if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) {
            room.format = DT_WORDBREAK;
        } else if (kind != SS_LEFTNOWORDWRAP && kind != SS_SIMPLE) {
            return false;  // pictures, frames, rectangles
        }
        if (style & SS_NOPREFIX) room.format |= DT_NOPREFIX;
        return true;
    }
    if (IsClass(cls, L"Button")) {
        const LONG kind = style & BS_TYPEMASK;
        if (style & (BS_BITMAP | BS_ICON)) return false;
        if (kind == BS_GROUPBOX) {
            // The title stands 7 pixels in from the frame on the left and
            // must end as far from its right side.
            room.width -= 2 * 7;
            return true;
        }
        if (style & BS_MULTILINE) room.format = DT_WORDBREAK;
        if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
            room.width -= 2 * (edge + 1);
            room.height -= 2 * edge;
            return true;
        }
        if (IsCheckKind(kind)) {
            room.width -= ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
            return true;
        }
        return false;
    }
    if (IsClass(cls, L"ComboBox")) {
        // The field beside the arrow, inside the frame; the list makes its
        // field as tall as its font needs.
        room.width -= ::GetSystemMetrics(SM_CXVSCROLL) + 2 * edge + 2;
        room.height = 0x7fff;
        room.format = DT_SINGLELINE | DT_NOPREFIX;
        return true;
    }
    return false;
}

// Width and height of text laid out as format lays it into width pixels.
SIZE Measure(HDC dc, const std::wstring& text, UINT format, int width) {
    RECT rect{0, 0, width, 0};
    if (!(format & DT_WORDBREAK)) rect.right = 0x7fff;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void Cut(HWND hwnd, const std::wstring& text, const char* what, int needs, int has) {
    if (needs <= has) return;
    std::printf("cut\t%s\t%d\t%s\t%s %d\t%d\n", Hex(hwnd).c_str(), ::GetDlgCtrlID(hwnd), Field(text).c_str(), what, needs,
                has);
}

// Every text of a visible control of top wider or taller than its room,
// measured with font: a control's own font cannot be read from another
// process (its handle means nothing here), so the caller names the font the
// window uses.
void PrintCuts(HWND top, HFONT font) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    std::vector<HWND> controls;
    ::EnumChildWindows(
        top,
        [](HWND hwnd, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    for (HWND hwnd : controls) {
        if (!::IsWindowVisible(hwnd)) continue;
        const std::wstring cls = ClassOf(hwnd);
        Room room;
        if (!RoomFor(hwnd, cls, room)) continue;
        std::vector<std::wstring> texts;
        if (IsClass(cls, L"ComboBox")) {
            texts = ComboItems(hwnd);
        } else {
            texts.push_back(TextOf(hwnd));
        }
        for (const std::wstring& text : texts) {
            if (text.empty()) continue;
            // Wrapped text: no word wider than the room, no line below it.
            const SIZE laid = Measure(dc, text, room.format, room.width);
            Cut(hwnd, text, "width", laid.cx, room.width);
            Cut(hwnd, text, "height", laid.cy, room.height);
        }
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
}

struct Listing {
    std::vector<HWND> tops;
};

void PrintWindow(HWND top) {
    RECT rect{};
    ::GetWindowRect(top, &rect);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(top, &pid);
    const std::wstring topClass = ClassOf(top);
    std::printf("window\t%s\t%s\t%lu\t%s\t%s\t%d\t%s\t%s\n", Hex(top).c_str(),
                Hex(::GetWindow(top, GW_OWNER)).c_str(), pid, Field(topClass).c_str(), Rect(rect).c_str(),
                ::IsWindowEnabled(top) ? 1 : 0, Field(TextOf(top)).c_str(), Extra(top, topClass).c_str());
    std::vector<HWND> controls;
    ::EnumChildWindows(
        top,
        [](HWND hwnd, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    for (HWND hwnd : controls) {
        const std::wstring cls = ClassOf(hwnd);
        ::GetWindowRect(hwnd, &rect);
        std::printf("control\t%s\t%s\t%d\t%s\t%s\t%d\t%d\t%s\t%s\n", Hex(hwnd).c_str(), Hex(top).c_str(),
                    ::GetDlgCtrlID(hwnd), Field(cls).c_str(), Rect(rect).c_str(), ::IsWindowEnabled(hwnd) ? 1 : 0,
                    ::IsWindowVisible(hwnd) ? 1 : 0, Field(TextOf(hwnd)).c_str(), Extra(hwnd, cls).c_str());
        if (IsClass(cls, TOOLBARCLASSNAMEW)) PrintToolbar(hwnd, top);
    }
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    ::lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    bool found = false;
    HDC dc = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, dc);
    return found;
}

// The first installed face of a comma-separated list, empty when none is.
std::wstring FirstInstalled(const std::wstring& faces) {
    std::size_t start = 0;
    while (start <= faces.size()) {
        const std::size_t comma = std::min(faces.find(L',', start), faces.size());
        const std::wstring face = faces.substr(start, comma - start);
        if (!face.empty() && FaceInstalled(face)) return face;
        start = comma + 1;
    }
    return {};
}

int Usage() {
    std::fprintf(stderr,
                 "usage: window-probe [--fit HWND --font FACE[,FACE...] --pixels N]\n"
                 "  lists every visible top-level window with its controls; with --fit also each text\n"
                 "  of window HWND (hex, as listed) that its control cuts, measured in the first\n"
                 "  installed FACE, N pixels high (a line \"font FACE N\" names it)\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    HWND fit = nullptr;
    std::wstring faces;
    int pixels = 0;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const wchar_t* value = argv[++i];
        if (arg == L"--fit") {
            fit = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(value, nullptr, 16)));
        } else if (arg == L"--font") {
            faces = value;
        } else if (arg == L"--pixels") {
            pixels = static_cast<int>(std::wcstol(value, nullptr, 10));
        } else {
            return Usage();
        }
    }
    if (fit && (faces.empty() || pixels <= 0)) return Usage();
    Listing listing;
    ::EnumWindows(
        [](HWND hwnd, LPARAM list) -> BOOL {
            if (::IsWindowVisible(hwnd)) reinterpret_cast<Listing*>(list)->tops.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&listing));
    for (HWND top : listing.tops) PrintWindow(top);
    int code = 0;
    if (fit) {
        const std::wstring face = FirstInstalled(faces);
        if (!::IsWindow(fit)) {
            std::fprintf(stderr, "window-probe: no window %s\n", Hex(fit).c_str());
            code = 1;
        } else if (face.empty()) {
            std::fprintf(stderr, "window-probe: none of the faces %s is installed\n", Utf8(faces).c_str());
            code = 1;
        } else {
            std::printf("font\t%s\t%d\n", Utf8(face).c_str(), pixels);
            HFONT font = ::CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
            PrintCuts(fit, font);
            ::DeleteObject(font);
        }
    }
    std::fflush(stdout);
    return code;
}
