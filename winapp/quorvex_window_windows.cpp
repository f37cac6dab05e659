#include "winapp/quorvex_window_windows.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/presenter/access_names.h"
#include "app/presenter/outcome_reporter.h"
#include "app/presenter/toolbar_buttons.h"
#include "app/presenter/window_commands.h"
#include "app/presenter/window_presenter.h"
#include "files/backup_writer.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "panel/gearing_panel.h"
#include "panel/lamp_layout.h"
#include "panel/tab_order.h"
#include "protocol/session.h"
#include "winapp/accessible_name_windows.h"
#include "winapp/instance_mark_windows.h"
#include "winapp/logo_windows.h"
#include "winapp/menu_part_windows.h"
#include "winapp/outcome_strip_windows.h"
#include "winapp/resource_ids.h"
#include "winapp/toolbar_windows.h"
#include "winapp/wide_text_windows.h"
#include "winapp/win32_control_view_windows.h"
#include "winapp/win32_dialog_host_windows.h"
#include "winapp/win32_timer_service_windows.h"
#include "winapp/window_fonts_windows.h"

namespace quorvex::win {
namespace {

constexpr wchar_t kWindowClass[] = L"QuorvexWindow";
// A fixed frame with a title bar, the system menu and minimising: the
// layout gives every panel shape its size and does not follow a resize.
// The window erases beneath its children (no WS_CLIPCHILDREN): a group box
// paints only its frame and caption.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void RegisterWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXW window{};
        window.cbSize = sizeof(window);
        window.lpfnWndProc = procedure;
        window.hInstance = GetModuleHandleW(nullptr);
        window.lpszClassName = kWindowClass;
        window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        window.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        window.hIcon = LoadIconW(window.hInstance, MAKEINTRESOURCEW(QUORVEX_ICON));
        window.hIconSm = static_cast<HICON>(LoadImageW(window.hInstance, MAKEINTRESOURCEW(QUORVEX_ICON), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        return RegisterClassExW(&window) != 0;
    }();
    (void)registered;
}

std::string WithSeparator(const std::string& folder) {
    if (folder.empty()) return folder;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder : folder + "\\";
}

}  // namespace

QuorvexWindow::QuorvexWindow(const WindowBackend& backend) : backend_(backend) {
    RegisterWindowClass(Procedure);
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"BEC VOL", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              kTemplateWidthUnits * kPixelsPerDialogUnit, kTemplateHeightUnits * kPixelsPerDialogUnit,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window_ != nullptr) Initialise();
}

QuorvexWindow::~QuorvexWindow() {
    Teardown();
    if (window_ != nullptr) {
        HWND window = window_;
        DestroyWindow(window);
    }
    if (logo_) DeleteObject(logo_);
}

void QuorvexWindow::Initialise() {
    // The menu first: the window's frame counts it.
    view_ = std::make_unique<Win32ControlView>(window_);
    view_->BuildMenu();
    view_->BuildControls();
    strip_ = std::make_unique<OutcomeStrip>(window_);
    SendMessageW(strip_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(view_->TextFont()), FALSE);
    view_->AddFontTarget(strip_->Handle());

    host_ = std::make_unique<Win32DialogHost>(window_, [this] {
        if (lamps_) lamps_->Refresh();
    });
    timers_ = std::make_unique<Win32TimerService>(window_, backend_.manualTimers);
    session_ = std::make_unique<Session>(*backend_.hid, *backend_.clock, *timers_, *host_, backend_.notifier);
    if (!backend_.backupOnCallerThread) session_->SetBackupWriter(std::make_unique<ThreadBackupWriter>());
    presenter_ = std::make_unique<WindowPresenter>(*session_, *view_);
    outcomes_ = std::make_unique<OutcomeReporter>(
        *session_, *presenter_, [this](const std::string& text) { strip_->SetText(text); }, view_.get(),
        [this](const std::string& text) { return view_->TextFits(ids::kStatusField, text); });
    accessNames_ = std::make_unique<AccessNames>(*session_, *view_, [this](WindowPart part, const std::string& name) {
        // The strip is read by its text; both lamps are one window, named by both.
        if (part == WindowPart::UsbLamp) usbLampName_ = name;
        if (part == WindowPart::EscLamp) escLampName_ = name;
        if (lamps_ && part != WindowPart::OutcomeStrip)
            AnnotateName(lamps_->Handle(), Widen(usbLampName_ + ", " + escLampName_));
    });
    SetStripLineHeight();
    timers_->SetTickHandler([this](int id) { OnTimer(id); });

    // The base folder is the working directory; one that cannot be read
    // leaves it empty, so files are looked for from the root.  An installed
    // tool is given its folders instead.
    DataLocation location;
    if (backend_.location) {
        location = *backend_.location;
    } else {
        std::error_code error;
        const std::filesystem::path cwd = std::filesystem::current_path(error);
        location = InFolder(error ? std::string() : cwd.string());
    }
    baseFolder_ = location.pictureFolder;
    languageFile_ = WithSeparator(location.languageFolder) + "language.ini";

    toolbar_ = std::make_unique<Toolbar>(window_, Widen(WithSeparator(baseFolder_) + "res\\"));
    for (HWND target : {toolbar_->Handle(), toolbar_->Tips()}) {
        if (!target) continue;
        SendMessageW(target, WM_SETFONT, reinterpret_cast<WPARAM>(view_->TextFont()), FALSE);
        view_->AddFontTarget(target);
    }
    view_->SetTipHandler([this](int command, const std::string& tip) { toolbar_->SetTip(command, tip); });

    menuParts_ = MakeMenuParts(MenuPartContext{window_, *session_, *presenter_, *view_, *host_, *outcomes_,
                                               *backend_.clock, *backend_.hid, baseFolder_, languageFile_});
    if (backend_.markInstance) MarkInstance(window_);

    PlaceAtTemplateSize();

    // The session: the gearing calculator, the language file (and the
    // installed one behind a user's copy), captions, link detection.
    SessionOptions start;
    start.baseFolder = location.languageFolder;
    start.fallbackLanguageFile = location.fallbackLanguageFile;
    session_->Start(start);

    // Lamps start red; they stand above the group box around them.
    lamps_ = std::make_unique<LampWindow>(window_, [this] { return LampState(); });
    lamps_->Place(PlaceLamps(*view_));
    SetWindowPos(lamps_->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    timers_->WatchDeviceNotices(backend_.notifier, [this] {
        session_->PumpDeviceNotices();
        RefreshCommands();
    });
    RefreshCommands();
    LoadLogo();
    LayOutChildren();
    FocusFirstInput();
}

void QuorvexWindow::PlaceAtTemplateSize() {
    // The template opens centred at its size in the template font's units;
    // the layout pass keeps its place from there.
    const Rect client = view_->MapDialogRect(0, 0, kTemplateWidthUnits, kTemplateHeightUnits);
    RECT outer{0, 0, client.Width(), client.Height() + strip_->StripHeight()};
    AdjustWindowRectExForDpi(&outer, kStyle, TRUE, WS_EX_CONTROLPARENT, UINT(view_->Dpi()));
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const Size screen = view_->ScreenSize();
    const int x = std::max(0, (screen.width - width) / 2);
    const int y = std::max(0, (screen.height - (height - strip_->StripHeight())) / 2);
    SetWindowPos(window_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void QuorvexWindow::LayOutChildren() {
    if (!strip_) return;
    RECT client{};
    GetClientRect(window_, &client);
    const int height = strip_->StripHeight();
    SetWindowPos(strip_->Handle(), nullptr, 0, std::max(0, int(client.bottom) - height), int(client.right), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The panel took another shape: nothing of the old one stays on screen.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void QuorvexWindow::SetStripLineHeight() {
    HFONT latin = CreateTextFont(view_->Dpi(), false);
    HFONT chinese = CreateTextFont(view_->Dpi(), true);
    strip_->SetLineHeight(std::max(LineHeight(latin), LineHeight(chinese)));
    DeleteObject(latin);
    DeleteObject(chinese);
    view_->SetExtraHeight(strip_->StripHeight());
}

void QuorvexWindow::OnDpiChanged(int dpi, const RECT& suggested) {
    // The panel keeps its shape in dialog units: the client area grows with
    // the units, the strip with its font, the frame as Windows draws it there.
    RECT client{};
    GetClientRect(window_, &client);
    const Size before = view_->DialogBaseUnits();
    const int panelHeight = int(client.bottom) - strip_->StripHeight();
    view_->Rescale(dpi);
    SetStripLineHeight();
    const Size after = view_->DialogBaseUnits();
    RECT outer{0, 0, MulDiv(client.right, after.width, before.width),
               MulDiv(panelHeight, after.height, before.height) + strip_->StripHeight()};
    AdjustWindowRectExForDpi(&outer, kStyle, TRUE, WS_EX_CONTROLPARENT, UINT(dpi));
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    lamps_->Place(PlaceLamps(*view_));
    LayOutChildren();
}

void QuorvexWindow::LoadLogo() {
    HWND picture = view_->Control(ids::kLogo);
    if (!picture) return;
    logo_ = win::LoadLogo(Widen(WithSeparator(baseFolder_) + "Halviklogo.png"));
    if (!logo_) return;
    HBITMAP old = reinterpret_cast<HBITMAP>(
        SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_)));
    if (old && old != logo_) DeleteObject(old);
}

void QuorvexWindow::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    FocusFirstInput();
}

LampFlags QuorvexWindow::LampState() const {
    if (!session_) return {};
    return {session_->State().linkReady, session_->State().escConnected};
}

bool QuorvexWindow::RunCommand(int id) {
    const std::optional<WindowCommand> command = WindowCommandOf(id);
    if (!command || tornDown_) return false;
    const AskNowFn ask = [this](Question question, const std::string& text) { return host_->AskNow(question, text); };
    if (!RunSessionCommand(*command, *session_, *presenter_, ask)) {
        switch (*command) {
        case WindowCommand::Help: OnHelp(); break;
        case WindowCommand::About: OnAbout(); break;
        default: RequestClose(); return true;
        }
    }
    RefreshCommands();
    FocusFirstInput();
    return true;
}

void QuorvexWindow::OnTimer(int id) {
    if (tornDown_) return;
    session_->OnTimer(id);
    RefreshCommands();
}

void QuorvexWindow::RefreshCommands() {
    if (!session_ || tornDown_) return;
    const SessionMode mode = session_->Mode();
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kUpdateButton}) {
        HWND button = view_->Control(id);
        const BOOL offered = CommandOffered(mode, id) ? TRUE : FALSE;
        if (button && IsWindowEnabled(button) != offered) EnableWindow(button, offered);
    }
    for (int top = 0; top < 3; ++top) {
        for (int command : view_->BuiltEntries(top)) {
            const UINT state = GetMenuState(view_->Menu(), UINT(command), MF_BYCOMMAND);
            const bool offered = CommandOffered(mode, command);
            const bool grey = state != UINT(-1) && (state & MF_GRAYED) != 0;
            if (grey == offered) EnableMenuItem(view_->Menu(), UINT(command), MF_BYCOMMAND | (offered ? MF_ENABLED : MF_GRAYED));
        }
    }
    if (toolbar_)
        for (const ToolbarButton& button : ToolbarButtons()) toolbar_->SetEnabled(button.command, CommandOffered(mode, button.command));
    for (const auto& part : menuParts_) part->Refresh(mode);
    // A control greyed or hidden with the focus in it leaves the window
    // without one: the focus goes to the first list again.
    HWND focus = GetFocus();
    if ((focus == nullptr && GetActiveWindow() == window_) ||
        (focus != nullptr && IsChild(window_, focus) && (!IsWindowEnabled(focus) || !IsWindowVisible(focus))))
        FocusFirstInput();
}

bool QuorvexWindow::RequestClose() {
    if (window_ == nullptr) return true;
    if (session_ && !tornDown_) {
        const AskNowFn ask = [this](Question question, const std::string& text) { return host_->AskNow(question, text); };
        if (!ConfirmClose(*session_, *presenter_, ask)) return false;
    }
    Teardown();
    HWND window = window_;
    DestroyWindow(window);
    return true;
}

void QuorvexWindow::Teardown() {
    if (tornDown_ || !session_) return;
    tornDown_ = true;
    timers_->StopAll();
    session_->Shutdown();  // closes the link, ends the device-notice registration
    if (backend_.markInstance && window_) UnmarkInstance(window_);
}

void QuorvexWindow::FocusFirstInput() {
    if (tornDown_) return;
    if (const int id = FirstInputControl(*view_)) view_->FocusControl(id);
}

void QuorvexWindow::OnCommand(int id, int code, HWND from) {
    for (const auto& part : menuParts_) {
        if (part->OnCommand(id, code)) {
            RefreshCommands();
            return;
        }
    }
    if (id == IDOK) {
        OnEnter();
        return;
    }
    if (id == IDCANCEL) {
        RequestClose();  // Esc
        return;
    }
    if (id == ids::kSpeedField) {
        if (code == EN_CHANGE && GetFocus() == from) speedTyped_ = true;
        // A typed speed the ESC would store as another value is said when the typing ends.
        if (code == EN_KILLFOCUS && std::exchange(speedTyped_, false)) outcomes_->Note(presenter_->SpeedStoredAsText());
        if (code == EN_CHANGE) view_->RepaintControl(ids::kSpeedField);
        return;
    }
    // Menu entries (code 0 from a menu), buttons and toolbar pictures (BN_CLICKED).
    if (code == 0 || code == BN_CLICKED) RunCommand(id);
}

LRESULT QuorvexWindow::OnNotify(NMHDR* header) {
    if (toolbar_ && toolbar_->OnNotify(header)) return 0;
    if (header->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<NMUPDOWN*>(header);
        if (change->iDelta != 0) {
            presenter_->SpinClick(int(header->idFrom), change->iDelta > 0 ? 1 : -1);
            RefreshCommands();
        }
        return 1;  // the spin keeps its own position: the field holds the value
    }
    return 0;
}

LRESULT QuorvexWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); return 0;
    case WM_NOTIFY: return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_TIMER:
        if (timers_ && timers_->OnTimerMessage(wParam)) return 0;
        break;
    case kShowRequestsMessage:
        if (host_ && !tornDown_) {
            host_->ShowWaiting();
            RefreshCommands();
            FocusFirstInput();  // the box closed: the focus is where a command leaves it
        }
        return 0;
    case WM_CTLCOLOREDIT:
        if (presenter_ && reinterpret_cast<HWND>(lParam) == view_->Control(ids::kSpeedField)) {
            // Red when the value exceeds the calculator's maximum.
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, presenter_->SpeedFieldAlert() ? RGB(255, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    case WM_SIZE: LayOutChildren(); break;
    case WM_GETMINMAXINFO:
        // The layout sizes the window; one larger than the screen keeps its
        // title bar and menu on it, where the layout places it.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = POINT{32767, 32767};
        return 0;
    case WM_ACTIVATE:
        // The focus comes back where it was when the window was left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            lastFocus_ = GetFocus();
        } else if (lastFocus_ && IsWindow(lastFocus_) && IsChild(window_, lastFocus_)) {
            SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_CLOSE: RequestClose(); return 0;
    case WM_QUERYENDSESSION:
        // A logoff in the middle of an update would leave the ESC with its loader only.
        return session_ && !tornDown_ && session_->UpdateUnderWay() ? FALSE : TRUE;
    case WM_ENDSESSION:
        if (wParam) Teardown();  // the process ends after this: the link closes in order
        return 0;
    case WM_DESTROY:
        Teardown();
        if (backend_.quitOnClose) PostQuitMessage(0);
        break;
    case WM_NCDESTROY: {
        HWND window = window_;
        window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK QuorvexWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<QuorvexWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<QuorvexWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return self->OnMessage(message, wParam, lParam);
}

}  // namespace quorvex::win
