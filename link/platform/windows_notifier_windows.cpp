// Windows sends the arrival and removal of HID interfaces to a message-only
// window registered for the class; wine's plugplay service does so for the
// devices of its HID bus as well.  A notice's path may be spelled in other
// letter case than SetupAPI's listing (Windows capitalises it), so paths are
// compared ignoring case wherever a notice meets an open box.
#include <windows.h>
#include <dbt.h>

#include "link/platform/device_change.h"
#include "link/platform/hid_sdk.h"
#include "link/platform/windows_notifier.h"

namespace quorvex {
namespace {

constexpr wchar_t kClassName[] = L"QuorvexDeviceNotices";

LRESULT CALLBACK NoticeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICECHANGE) {
        auto* owner = reinterpret_cast<WindowsDeviceNotifier*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        const std::optional<DeviceNotice> notice = ParseDeviceChange(
            static_cast<std::uint32_t>(wParam), reinterpret_cast<const std::uint8_t*>(lParam));
        // The owner is null for messages sent while the window is still being created.
        if (owner != nullptr && notice) owner->Add(*notice);
        return TRUE;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = NoticeWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    // The class outlives the window, so a later Register, or a second notifier, finds it there
    // already; that counts as success.
    return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

WindowsDeviceNotifier::~WindowsDeviceNotifier() { Unregister(); }

bool WindowsDeviceNotifier::Register() {
    if (registration_ != nullptr) return true;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!RegisterWindowClass(instance)) return false;
    HWND window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    instance, nullptr);
    if (window == nullptr) return false;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    ::HidD_GetHidGuid(&filter.dbcc_classguid);
    // Subscribing comes last, with the owner pointer already in the window, so that the first
    // notice finds its owner.
    HDEVNOTIFY registration = ::RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (registration == nullptr) {
        ::DestroyWindow(window);
        return false;
    }
    // Set only once everything worked; after a failure both stay null and Register can be tried
    // again.
    window_ = window;
    registration_ = registration;
    return true;
}

// The subscription ends before the window it delivers to. Notices already gathered stay for the
// next TakeNotices.
void WindowsDeviceNotifier::Unregister() {
    if (registration_ != nullptr) ::UnregisterDeviceNotification(static_cast<HDEVNOTIFY>(registration_));
    if (window_ != nullptr) ::DestroyWindow(static_cast<HWND>(window_));
    registration_ = nullptr;
    window_ = nullptr;
}

std::vector<DeviceNotice> WindowsDeviceNotifier::TakeNotices() {
    if (window_ != nullptr) {
        MSG message;
        // Limited to our window, which leaves the thread's other messages to their own loop.
        // Dispatching runs NoticeWindowProc, which fills notices_, so the swap has to follow.
        while (::PeekMessageW(&message, static_cast<HWND>(window_), 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
    }
    std::vector<DeviceNotice> taken;
    // Leaves notices_ empty, so each notice is handed over once, including those another event
    // loop dispatched earlier.
    taken.swap(notices_);
    return taken;
}

}  // namespace quorvex
