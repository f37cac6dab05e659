/*
 * Builds the hidapi backend; b.notifier borrows from b.ownedNotifier, so it lives only as long.
 */
#include "backend/backend.h"
#include "link/platform/real_link.h"

namespace quorvex {

bool RealLinkAvailable() { return true; }

Backend MakeRealBackend() {
    Backend b;
    b.hid = MakeRealHidLibrary();
    b.ownedNotifier = MakeRealDeviceNotifier();
    b.notifier = b.ownedNotifier.get();
    return b;
}

}  // namespace quorvex
