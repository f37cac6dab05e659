// Session construction and the small helpers shared by the engine, the user
// commands and the firmware update.
#include "protocol/session.h"

#include <string_view>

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

void Session::RepaintLamps() {
    host_.RepaintLamps();
    if (state_.linkReady == lampsTold_[0] && state_.escConnected == lampsTold_[1]) return;
    lampsTold_ = {state_.linkReady, state_.escConnected};
    events_->ConnectionChanged(state_.linkReady, state_.escConnected);
}

void Session::ShowMessage(const std::string& text, MessageIcon icon) {
    events_->MessageShown(text);
    host_.ShowMessage(text, icon);
}

bool Session::Ask(Question question, const std::string& text) {
    const bool yes = host_.AskYesNo(question, text);
    events_->QuestionAnswered(question, yes);
    return yes;
}

CommandResult Session::Refuse(CommandResult reason) {
    events_->CommandRefused(reason);
    return reason;
}

void Session::EndUpdate(UpdateOutcome outcome) {
    updateOutcome_ = outcome;
    events_->UpdateFinished(outcome);
}

void Session::SetEvents(SessionEvents* events) { events_ = events != nullptr ? events : &noEvents_; }

bool Session::BeginCommand() {
    language_.Reload();
    if (state_.linkReady && state_.escConnected) return true;
    ShowMessage(language_.Text("linkNoEstablished"), MessageIcon::Exclamation);
    events_->CommandRefused(CommandResult::NotConnected);
    return false;
}

bool Session::UpdateUnderWay() const {
    return state_.exchangeStep >= kStepUpdateHandshake && state_.exchangeStep <= kStepImageClose;
}

void Session::InterruptExchange() {
    timers_.StopTimer(TIMER_EXCHANGE);
    link_.Flush();
    // An update cut short must not leave the bar in place of the status field.
    if (UpdateUnderWay()) {
        EndUpdateDisplay();
        EndUpdate(UpdateOutcome::CutShort);
    }
}

void Session::TakeOverExchange(std::uint8_t step) {
    InterruptExchange();
    state_.exchangeStep = step;
    SendFrame();
}

std::string Session::MessageText(const char* key) const {
    std::string text = language_.Text(key);
    if (!text.empty()) return text;
    // Messages the tool added itself: never shown as an empty box when an
    // older language file lacks them.
    struct Fallback {
        const char* key;
        const char* text;
    };
    static constexpr Fallback kFallbacks[] = {
        {"imageTooLarge", "The image file is larger than 65535 bytes."},
        {"imageEmpty", "The image file is empty."},
        {"exportFail", "The parameter file could not be saved."},
        {"noParamsShown", "Not sent: the lists are empty. Read the ESC first."},
        {"noDefaults", "Not sent: no default settings are known for this ESC."},
        {"backupFailAsk", "The ESC's settings could not be saved before the update. Update "
                          "without a backup?"},
        {"unreadAsk", "The ESC's settings could not be read, so they cannot be saved before the "
                      "update. Update anyway?"},
        {"restoreAsk", "The update is done. Write the settings saved before it back to the ESC?"},
        {"backupKept", "The ESC now reports another kind; its previous settings are kept in:"},
        {"restoreDone", "Settings written back."},
        {"backupSaved", "Firmware updated; the ESC kept its settings. Saved before the update in:"},
        {"restoreMismatch", "The ESC did not store every setting written back; the saved "
                            "settings are in:"},
        {"updateLinkLost", "The link box was unplugged during the firmware update. Plug it in "
                           "again and repeat the update."},
    };
    for (const Fallback& fallback : kFallbacks)
        if (std::string_view(key) == fallback.key) return fallback.text;
    return text;
}

void Session::DecodeParamReply(const std::uint8_t* reply) {
    LayoutPass(view_, state_.escConnected, state_.escType, recordedBottom_);
    ApplyParamReply(state_.escType, reply, view_, gearing_.Max());
}

}  // namespace quorvex
