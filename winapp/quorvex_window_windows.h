// The tool's Win32 window: builds the controls from the template, the menu
// and the toolbar, owns the Session that does all the work and the presenter
// that shows what it reports, paints the logo and the two lamps, and runs
// every command through the table both windows share
// (app/presenter/window_commands.h).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/data_location.h"
#include "winapp/lamp_window_windows.h"

namespace quorvex {
class AccessNames;
class Clock;
class DeviceNotifier;
class HidLibrary;
class OutcomeReporter;
class Session;
class WindowPresenter;
}  // namespace quorvex

namespace quorvex::win {

class MenuPart;
class OutcomeStrip;
class Toolbar;
class Win32ControlView;
class Win32DialogHost;
class Win32TimerService;

// What the window runs against; wWinMain picks the real or the simulated box.
struct WindowBackend {
    HidLibrary* hid = nullptr;
    Clock* clock = nullptr;
    DeviceNotifier* notifier = nullptr;  // may be null: plugging is then not followed
    bool manualTimers = false;           // tests tick the session themselves
    // The backup before an update written before the command returns (tests
    // on a manual clock); otherwise on a thread of its own.
    bool backupOnCallerThread = false;
    bool markInstance = false;  // the window is the one a later start brings forward
    bool quitOnClose = false;   // the message loop ends when the window goes
    // Where language.ini, the logo, res/ and help/ lie; none: the working directory.
    std::optional<DataLocation> location;
};

class QuorvexWindow {
public:
    explicit QuorvexWindow(const WindowBackend& backend);
    ~QuorvexWindow();
    QuorvexWindow(const QuorvexWindow&) = delete;
    QuorvexWindow& operator=(const QuorvexWindow&) = delete;

    HWND Handle() const { return window_; }
    void Show(int showCommand);

    // Runs the command bound to a command or control id; false when the
    // table binds nothing to it.
    bool RunCommand(int id);
    // One fire of timer id: the session's tick, then the commands greyed.
    void OnTimer(int id);
    // Close box, Esc and Exit: asks what the close guards ask; true when
    // the window went.
    bool RequestClose();
    bool Closed() const { return window_ == nullptr; }
    // The keyboard of the message loop (Tab, Enter, Esc, access keys, the
    // spin keys): true when msg was handled and must not be dispatched.
    bool PreTranslate(MSG& msg);

    Session& GetSession() { return *session_; }
    WindowPresenter& Presenter() { return *presenter_; }
    Win32ControlView& View() { return *view_; }
    Win32DialogHost& Host() { return *host_; }
    Win32TimerService& Timers() { return *timers_; }
    OutcomeReporter& Outcomes() { return *outcomes_; }
    OutcomeStrip& Strip() { return *strip_; }
    Toolbar& GetToolbar() { return *toolbar_; }
    LampWindow& Lamps() { return *lamps_; }
    // The colours the lamps should show now (both red before the session exists).
    LampFlags LampState() const;
    std::string BaseFolder() const { return baseFolder_; }
    // The About box, while it is open.
    HWND AboutBox() const { return about_; }
    // Test seam: called with the About box once it is up (a test reads and ends it).
    void SetAboutSeen(std::function<void(HWND)> seen) { aboutSeen_ = std::move(seen); }
    // Test seam: what opens the filled help page (else the shell, in the browser).
    void SetHelpOpener(std::function<void(const std::string& page)> open) { helpOpener_ = std::move(open); }
    // The help page the last Help command opened (a filled copy), "" before.
    const std::string& OpenedHelp() const { return openedHelp_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Initialise();
    void PlaceAtTemplateSize();
    void LayOutChildren();
    void LoadLogo();
    // The strip's line height for both languages' fonts, and the window's extra height with it.
    void SetStripLineHeight();
    void OnDpiChanged(int dpi, const RECT& suggested);
    // Greys the buttons, menu entries and toolbar pictures of the commands
    // the session's state does not allow, and restores the others.
    void RefreshCommands();
    void OnCommand(int id, int code, HWND from);
    // Enter: a push button is clicked, a field applies its value; the
    // window never closes on it.
    void OnEnter();
    bool ApplyFocusedField(HWND focus);
    // The direct child of the window that holds the focus (a list, not its edit).
    HWND FocusedControl() const;
    int SpinOfField(HWND field) const;
    LRESULT OnNotify(NMHDR* header);
    void FocusFirstInput();
    void OnHelp();
    void OnAbout();
    void Teardown();

    WindowBackend backend_;
    HWND window_ = nullptr;
    std::unique_ptr<Win32ControlView> view_;
    std::unique_ptr<Win32DialogHost> host_;
    std::unique_ptr<Win32TimerService> timers_;
    std::unique_ptr<Session> session_;            // uses the three above
    std::unique_ptr<WindowPresenter> presenter_;  // paints what session_ reports on view_
    std::unique_ptr<OutcomeStrip> strip_;
    std::unique_ptr<OutcomeReporter> outcomes_;   // words what session_ reports for strip_
    std::unique_ptr<AccessNames> accessNames_;
    std::unique_ptr<Toolbar> toolbar_;
    std::unique_ptr<LampWindow> lamps_;
    // The menu's parts with commands of their own; MakeMenuParts makes them.
    std::vector<std::unique_ptr<MenuPart>> menuParts_;
    HBITMAP logo_ = nullptr;
    HWND about_ = nullptr;
    std::function<void(HWND)> aboutSeen_;
    std::function<void(const std::string&)> helpOpener_;
    HWND lastFocus_ = nullptr;
    std::string baseFolder_;
    std::string languageFile_;
    std::string openedHelp_;
    std::string usbLampName_, escLampName_;  // for a screen reader
    bool speedTyped_ = false;  // the speed field was typed into since it took the focus
    bool tornDown_ = false;
};

}  // namespace quorvex::win
