// The session's side of the link: detection on TIMER_LINK, opening with the
// connect report, device notices, timer routing and teardown.
#include "protocol/session.h"

namespace quorvex {

void Session::StartLinkDetection() {
    linkPath_ = link_.FindLinkPath();
    // Without a registration plugging is not followed; a box found now still opens.
    notifierRegistered_ = notifier_ != nullptr && notifier_->Register();
    state_.paramsLoaded = false;
    timers_.StartTimer(TIMER_LINK, kLinkPeriodMs);
}

void Session::OpenLinkTick() {
    std::uint32_t index = 0;
    if (!link_.FindLinkIndex(linkPath_, index)) return;  // the next tick tries again
    link_.Open(index);  // closes a link left open by a refused connect report first
    if (!link_.IsOpen()) return;
    if (!link_.SendConnect()) return;  // link stays open; the next tick starts over
    link_.SetTimeouts();
    timers_.StopTimer(TIMER_LINK);
    // The box answers the connect report with its version; step 1 awaits it.
    timers_.StopTimer(TIMER_EXCHANGE);
    state_.exchangeStep = kStepLinkIdent;
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

void Session::OnDeviceChange(const DeviceNotice& notice) {
    switch (notice.event) {
    case DeviceEvent::Removal: {
        std::string openPath;
        if (!link_.OpenDevicePath(openPath) || !SamePath(openPath, notice.path)) {
            return;  // another device, or no link open
        }
        link_.Close();
        state_.paramsLoaded = false;
        state_.escConnected = false;
        state_.escLoaderOnly = false;
        state_.linkReady = false;
        linkPath_.clear();
        pendingWrite_ = {};
        timers_.StopTimer(TIMER_EXCHANGE);
        RepaintLamps();
        if (UpdateUnderWay()) {
            // Nobody would otherwise learn that the update stopped half-way.
            EndUpdateDisplay();
            EndUpdate(UpdateOutcome::LinkLost);
            ShowMessage(MessageText("updateLinkLost"), MessageIcon::Exclamation);
        }
        return;
    }
    case DeviceEvent::Arrival:
        // An open link in use (TIMER_LINK stopped: the exchange runs, maybe a
        // firmware update) is never disturbed by another device coming.
        if (link_.IsOpen() && !timers_.IsRunning(TIMER_LINK)) return;
        linkPath_ = link_.FindLinkPath();
        if (!linkPath_.empty()) timers_.StartTimer(TIMER_LINK, kLinkRestartPeriodMs);
        return;
    }
}

void Session::PumpDeviceNotices() {
    if (notifier_ == nullptr || !notifierRegistered_) return;
    for (const DeviceNotice& notice : notifier_->TakeNotices()) OnDeviceChange(notice);
}

void Session::OnTimer(int id) {
    switch (id) {
    case TIMER_LINK:
        OpenLinkTick();
        break;
    case TIMER_EXCHANGE:
        Tick();
        break;
    default:
        break;  // not ours
    }
}

void Session::Shutdown() {
    timers_.StopTimer(TIMER_EXCHANGE);
    timers_.StopTimer(TIMER_LINK);
    link_.Close();
    if (notifier_ != nullptr && notifierRegistered_) notifier_->Unregister();
    notifierRegistered_ = false;
}

}  // namespace quorvex
