#include "link/platform/hidapi_library.h"
#include "link/platform/real_link.h"
#include "link/platform/windows_notifier.h"

namespace quorvex {

std::unique_ptr<HidLibrary> MakeRealHidLibrary() { return std::make_unique<HidapiLibrary>(); }
std::unique_ptr<DeviceNotifier> MakeRealDeviceNotifier() {
    return std::make_unique<WindowsDeviceNotifier>();
}

}  // namespace quorvex
