// Session construction, the wiring of its parts and the user commands'
// check against the table of states and commands.
#include "protocol/session.h"

#include "params/gearing.h"

namespace quorvex {

Session::Session(HidLibrary& hid, Clock& clock, TimerService& timers, DialogHost& host,
                 DeviceNotifier* notifier)
    : notifier_(notifier),
      link_(hid, clock),
      ctx_(link_, clock, timers, host),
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

bool Session::GiveUpReadBack() {
    if (!params_.WritePending() || engine_.UpdateUnderWay()) return false;
    params_.CancelWrite();
    engine_.InterruptExchange();
    engine_.ForgetParams();
    engine_.ResumePolling();
    engine_.EscSilent();
    return true;
}

bool Session::Admit(UserCommand command) {
    SessionMode mode = Mode();
    // Without an ESC the command's own check explains, as it always did.
    if (mode == SessionMode::NoEsc || CommandAllowed(mode, command)) return true;
    // The read that follows a write is its read-back, and is named so.
    if (mode == SessionMode::Reading && params_.WritePending()) mode = SessionMode::ReadBack;
    lastRefusal_ = {command, mode};
    // During an update the status field is hidden behind the progress bar.
    if (mode != SessionMode::Updating) ctx_.Status(RefusalText(mode));
    ctx_.Refuse(CommandResult::NotNow);
    return false;
}

std::string Session::RefusalText(SessionMode mode) const {
    const std::string text = language_.Text(RefusalKey(mode));
    return text.empty() ? RefusalFallbackText(mode) : text;
}

void Session::ReadSetting() {
    if (Admit(UserCommand::Read)) params_.ReadSetting();
}

CommandResult Session::RestoreDefaults(const std::string& command) {
    return Admit(UserCommand::Restore) ? params_.RestoreDefaults(command) : CommandResult::NotNow;
}

CommandResult Session::SendParamSet(const ParamSet& set, const std::string& command) {
    return Admit(UserCommand::Send) ? params_.SendParamSet(set, command) : CommandResult::NotNow;
}

CommandResult Session::RestoreHistoryEntry(const std::string& path) {
    return Admit(UserCommand::Send) ? restore_.RestoreFrom(path, "restore-history") : CommandResult::NotNow;
}

CommandResult Session::Undo() {
    if (!Admit(UserCommand::Send)) return CommandResult::NotNow;
    WithdrawUndoOfGoneEsc();
    if (!UndoAvailable()) {
        ctx_.Status(language_.MessageText("nothingToUndo"));
        return ctx_.Refuse(CommandResult::NothingToUndo);
    }
    const std::string path = params_.UndoPath();
    const CommandResult result = restore_.RestoreFrom(path, "undo");
    // One step back; the history list goes further.
    if (result == CommandResult::Started) params_.WithdrawUndo();
    return result;
}

void Session::EscUpdate() {
    if (Admit(UserCommand::Update)) update_.EscUpdate();
}

CommandResult Session::BeginFirmwareUpdate(const std::string& path) {
    return Admit(UserCommand::Update) ? update_.Begin(path) : CommandResult::NotNow;
}

CommandResult Session::BeginFirmwareUpdateImage(const std::vector<std::uint8_t>& image) {
    return Admit(UserCommand::Update) ? update_.BeginImage(image) : CommandResult::NotNow;
}

void Session::ExportData(const ParamFile& shown) {
    if (Admit(UserCommand::Export)) files_.ExportData(shown);
}

void Session::ImportData() {
    if (Admit(UserCommand::Import)) files_.ImportData();
}

void Session::ChooseLanguage(std::uint8_t lang) {
    const SessionMode mode = Mode();
    if (!language_.Choose(lang, engine_.State())) return;
    // The refilled lists lost their selections; read the ESC's values again.
    // An update or a write's read-back is left to finish: each ends in a read
    // of its own, and cutting an update short for a caption change would
    // leave the ESC without firmware.
    if (mode == SessionMode::Ready || mode == SessionMode::Reading) {
        engine_.StartParamRead();  // no status text: only the lists change
    }
}

void Session::Start(const SessionOptions& options) {
    InitGearingCalculator();
    language_.SetBaseFolder(options.baseFolder);
    language_.SetFallbackFile(options.fallbackLanguageFile);
    ApplyLanguage();
    // After the texts: applying them reads lang_sel from the file.
    if (options.langFlag) language_.SetLangFlagForRun(*options.langFlag);
    StartLinkDetection();
}

void Session::InitGearingCalculator() {
    ctx_.gearingMax = InitialGearingMax();
    ctx_.Events().GearingReset(ctx_.gearingMax);
}

}  // namespace quorvex
