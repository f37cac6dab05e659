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

bool Session::UpdateUnderWay() const {
    return state_.exchangeStep >= kStepUpdateHandshake && state_.exchangeStep <= kStepImageClose;
}

void Session::InterruptExchange() {
    timers_.StopTimer(TIMER_EXCHANGE);
    link_.Flush();
    // An update cut short must not leave the bar in place of the status field.
    if (UpdateUnderWay()) EndUpdateDisplay();
}

void Session::TakeOverExchange(std::uint8_t step) {
    InterruptExchange();
    state_.exchangeStep = step;
    SendFrame();
}

std::string Session::MessageText(const char* key) const {
    std::string text = language_.Text(key);
    if (!text.empty()) return text;
    // Messages the tool added itself: never shown as an empty box.
    const std::string k = key;
    if (k == "imageTooLarge") return "The image file is larger than 65535 bytes.";
    if (k == "imageEmpty") return "The image file is empty.";
    if (k == "backupFail") return "The ESC settings could not be backed up; update cancelled.";
    if (k == "exportFail") return "The parameter file could not be saved.";
    return text;
}

void Session::DecodeParamReply(const std::uint8_t* reply) {
    LayoutPass(view_, state_.escConnected, state_.escType, recordedBottom_);
    ApplyParamReply(state_.escType, reply, view_, gearing_.Max());
}

}  // namespace quorvex
