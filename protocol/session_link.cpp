// The session's side of the link: detection on TIMER_LINK, opening with the
// connect report, device notices, timer routing and teardown.
#include "protocol/session.h"

#include "protocol/link_words.h"

namespace quorvex {

void Session::StartLinkDetection() {
    linkPath_ = link_.FindLinkPath();
    // Without a registration plugging is not followed; a box found now still opens.
    notifierRegistered_ = notifier_ != nullptr && notifier_->Register();
    engine_.ForgetParams();
    ctx_.timers.StartTimer(TIMER_LINK, kLinkPeriodMs);
}

namespace {
// Failed transfers in a row after which the box counts as gone: a box pulled
// out where no device notice comes fails every one, a sound box none.
constexpr int kFailedTransfersForGone = 3;
}  // namespace

void Session::OpenLinkTick() {
    // A box lost without a notice left no path: look for one on every tick.
    if (linkPath_.empty()) linkPath_ = link_.FindLinkPath();
    std::uint32_t index = 0;
    if (!link_.FindLinkIndex(linkPath_, index)) {  // the next tick tries again
        ReportLink({LinkSituation::NoBox, {}, Link::Failure::None});
        return;
    }
    link_.Open(index);  // closes a link left open by a refused connect report first
    if (!link_.IsOpen()) {
        // Held by another program, or not ours to open: the window keeps
        // trying and says why.
        const bool busy = link_.Hid().LastOpenBusy();
        ReportLink({busy ? LinkSituation::InUse : LinkSituation::CannotOpen, link_.Hid().LastOpenError(),
                    Link::Failure::None});
        if (busy) ctx_.Status(LinkSituationText(language_, ctx_.linkReport));
        return;
    }
    // The list may have changed between finding the box and opening it: a
    // box that is not the one looked for never gets the connect report.
    std::string openPath;
    if (link_.OpenDevicePath(openPath) && !SamePath(openPath, linkPath_)) {
        link_.Close();
        return;  // the next tick looks again
    }
    if (!link_.SendConnect()) {  // link stays open; the next tick starts over
        ReportLink({LinkSituation::BoxFails, {}, Link::Failure::Write});
        return;
    }
    link_.SetTimeouts();
    ctx_.timers.StopTimer(TIMER_LINK);
    // The box answers the connect report with its version; LinkIdent awaits it.
    engine_.LinkOpened();
    escSeen_ = false;
    ReportOpenLink();
}

void Session::ReportLink(LinkReport report) {
    if (report == ctx_.linkReport) return;
    ctx_.linkReport = std::move(report);
    ctx_.Events().LinkSituationChanged(ctx_.linkReport);
}

void Session::ReportOpenLink() {
    const EngineState& state = engine_.State();
    if (!state.linkReady) escSeen_ = false;
    if (state.escConnected) escSeen_ = true;
    ReportLink(OpenLinkReport(state, link_.LastFailure(), escSeen_));
}

void Session::OnDeviceChange(const DeviceNotice& notice) {
    switch (notice.event) {
    case DeviceEvent::Removal: {
        std::string openPath;
        if (!link_.OpenDevicePath(openPath) || !SamePath(openPath, notice.path)) {
            return;  // another device, or no link open
        }
        DropLink();
        ReportLink({LinkSituation::NoBox, {}, Link::Failure::None});
        return;
    }
    case DeviceEvent::Arrival:
        // An open link in use (TIMER_LINK stopped: the exchange runs, maybe a
        // firmware update) is never disturbed by another device coming.
        if (link_.IsOpen() && !ctx_.timers.IsRunning(TIMER_LINK)) return;
        linkPath_ = link_.FindLinkPath();
        if (!linkPath_.empty()) ctx_.timers.StartTimer(TIMER_LINK, kLinkRestartPeriodMs);
        return;
    }
}

void Session::DropLink() {
    const bool updating = engine_.UpdateUnderWay();
    link_.Close();
    engine_.LinkLost();
    linkPath_.clear();
    params_.CancelWrite();
    params_.WithdrawUndo();
    engine_.RepaintLamps();
    escSeen_ = false;
    if (updating) update_.LinkLost();
}

void Session::CheckLinkAlive() {
    if (link_.Handle() == 0 || link_.FailedTransfersInARow() < kFailedTransfersForGone) return;
    // Gone without a word from the device notices (no udev daemon, a notice
    // lost): closed as an unplug closes it, and looked for again.
    const Link::Failure failure = link_.LastFailure();
    DropLink();
    // Still listed or not, the next look at the box tells.
    ReportLink({LinkSituation::BoxFails, {}, failure});
    ctx_.timers.StartTimer(TIMER_LINK, kLinkRestartPeriodMs);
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
    // What the open dialogs would have done ends with the session.
    ctx_.requests.Forget();
    engine_.StopTicks();
    ctx_.timers.StopTimer(TIMER_LINK);
    link_.Close();
    if (notifier_ != nullptr && notifierRegistered_) notifier_->Unregister();
    notifierRegistered_ = false;
}

}  // namespace quorvex
