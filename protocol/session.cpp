// Session construction and the small helpers shared by the engine, the user
// commands and the firmware update.
#include "protocol/session.h"

#include "params/control_ids.h"
#include "params/panel_layout.h"
#include "params/param_codec.h"

namespace quorvex {

Session::Session(HidLibrary& hid, Clock& clock, TimerService& timers, DialogHost& host,
                 ControlView& view, DeviceNotifier* notifier)
    : hid_(hid),
      clock_(clock),
      timers_(timers),
      host_(host),
      view_(view),
      notifier_(notifier),
      link_(hid, clock) {}

Session::~Session() {
    // The timers may already be gone when the owner tears down, so only the
    // resources the session holds itself are released here.
    link_.Close();
    if (notifier_ != nullptr && notifierRegistered_) notifier_->Unregister();
    notifierRegistered_ = false;
}

bool Session::SendFrame() {
    if (frame_.length <= 0) return true;  // nothing to send
    const auto length = static_cast<std::uint32_t>(
        frame_.length > static_cast<std::int32_t>(frame_.bytes.size())
            ? static_cast<std::int32_t>(frame_.bytes.size())
            : frame_.length);
    return link_.Write(frame_.bytes.data(), length);
}

void Session::SendCommand(std::uint8_t code) {
    frame_.SetCommand(code);
    SendFrame();
}

void Session::RepaintLamps() { host_.RepaintLamps(); }

bool Session::CheckConnected() {
    if (state_.linkReady && state_.escConnected) return true;
    host_.ShowMessage(language_.Text("linkNoEstablished"), MessageIcon::Exclamation);
    return false;
}

void Session::TakeOverExchange(std::uint8_t step) {
    timers_.StopTimer(TIMER_EXCHANGE);
    link_.Flush();
    // An update cut short must not leave the bar in place of the status field.
    if (state_.exchangeStep >= kStepUpdateHandshake && state_.exchangeStep <= kStepImageClose) {
        EndUpdateDisplay();
    }
    state_.exchangeStep = step;
    SendFrame();
}

void Session::DecodeParamReply(const std::uint8_t* reply) {
    LayoutPass(view_, state_.escConnected, state_.escType, recordedBottom_);
    ApplyParamReply(state_.escType, reply, view_, gearing_.Max());
}

}  // namespace quorvex
