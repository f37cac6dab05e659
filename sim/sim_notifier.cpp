#include <utility>

#include "sim/sim_link_box.h"

namespace quorvex::sim {

bool SimNotifier::Register() {
    registered = !failRegister;
    return registered;
}

void SimNotifier::Unregister() {
    registered = false;
    pending_.clear();
}

std::vector<DeviceNotice> SimNotifier::TakeNotices() {
    if (beforeTake) beforeTake();
    std::vector<DeviceNotice> taken;
    taken.swap(pending_);
    return taken;
}

void SimNotifier::Post(DeviceNotice notice) {
    // Like the system's notices, they reach only a registered watcher.
    if (registered) pending_.push_back(std::move(notice));
}

}  // namespace quorvex::sim
