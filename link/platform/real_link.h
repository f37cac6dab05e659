// The real link box's library and device notices of this platform: hidapi
// with libudev notices on Linux, SetupAPI and hid.dll (or, built so, hidapi)
// with the system's device-interface notices on Windows.
#pragma once

#include <memory>

#include "link/device_notifier.h"
#include "link/hid_library.h"

namespace quorvex {

std::unique_ptr<HidLibrary> MakeRealHidLibrary();
std::unique_ptr<DeviceNotifier> MakeRealDeviceNotifier();

}  // namespace quorvex
