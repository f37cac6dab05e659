#include "link/platform/real_link.h"
#include "link/platform/win_hid_library.h"
#include "link/platform/windows_notifier.h"

namespace quorvex {

std::unique_ptr<HidLibrary> MakeRealHidLibrary() { return std::make_unique<WinHidLibrary>(); }
std::unique_ptr<DeviceNotifier> MakeRealDeviceNotifier() {
    return std::make_unique<WindowsDeviceNotifier>();
}

}  // namespace quorvex
