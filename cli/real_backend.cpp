#include "cli/backends.h"
#include "link/platform/hidapi_library.h"
#include "link/platform/udev_monitor.h"

namespace quorvex::cli {

Backend MakeRealBackend() {
    Backend b;
    b.hid = std::make_unique<HidapiLibrary>();
    b.ownedNotifier = std::make_unique<UdevMonitor>();
    b.notifier = b.ownedNotifier.get();
    return b;
}

}  // namespace quorvex::cli
