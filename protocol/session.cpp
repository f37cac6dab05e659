// Session construction, the wiring of its parts and the gearing calculator's
// entry points (the calculator itself lives in params/gearing.cpp and works on
// the session's view of the panel).
#include "protocol/session.h"

namespace quorvex {

Session::Session(HidLibrary& hid, Clock& clock, TimerService& timers, DialogHost& host,
                 ControlView& view, DeviceNotifier* notifier)
    : notifier_(notifier),
      link_(hid, clock),
      ctx_(link_, clock, timers, host, view),
      language_(ctx_),
      engine_(ctx_, language_),
      params_(ctx_, engine_, language_),
      restore_(ctx_, engine_, language_, params_),
      update_(ctx_, engine_, language_, params_, restore_),
      files_(ctx_, engine_, language_) {
    engine_.SetHooks(*this);
}

Session::~Session() {
    // The timers may already be gone when the owner tears down, so only the
    // resources the session holds itself are released here.
    link_.Close();
    if (notifier_ != nullptr && notifierRegistered_) notifier_->Unregister();
    notifierRegistered_ = false;
}

void Session::ParamReplyDone() {
    // A pending write is completed by this reply; otherwise the settings saved
    // before an update may be waiting to be offered back.
    if (params_.WritePending()) {
        const WriteCheck& check = params_.FinishWriteCheck();
        // Send Setting shows its outcome in the lists; a restore says more.
        if (check.restore) restore_.Checked(check);
    } else if (restore_.OfferPending()) {
        restore_.Offer();
    }
}

void Session::ChooseLanguage(std::uint8_t lang) {
    if (!language_.Choose(lang, engine_.State())) return;
    // The refilled lists lost their selections; read the ESC's values again.
    // A firmware update under way is left to finish: its return to polling
    // reads the parameters anyway, and cutting it short for a caption change
    // would leave the ESC without firmware.
    if (engine_.State().escConnected && !engine_.UpdateUnderWay()) {
        engine_.StartParamRead();  // no status text: only the lists change
    }
}

void Session::InitGearingCalculator() { ctx_.gearing.Init(ctx_.view); }

void Session::SpinClick(int spinId, int direction) { ctx_.gearing.SpinClick(ctx_.view, spinId, direction); }

bool Session::SpeedFieldAlert() const { return ctx_.gearing.SpeedFieldAlert(ctx_.view); }

}  // namespace quorvex
