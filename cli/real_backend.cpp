/*
 * Builds the backend for real hardware; it owns its device notifier and also exposes it as a plain
 * pointer.
 */
#include "cli/backends.h"
#include "link/platform/real_link.h"

namespace quorvex::cli {

bool RealLinkAvailable() { return true; }

Backend MakeRealBackend() {
    Backend b;
    b.hid = MakeRealHidLibrary();
    b.ownedNotifier = MakeRealDeviceNotifier();
    b.notifier = b.ownedNotifier.get();
    return b;
}

}  // namespace quorvex::cli
