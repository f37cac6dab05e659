// Session construction, the wiring of its parts and the user commands'
// check against the table of states and commands.
#include "protocol/session.h"

#include "params/gearing.h"
#include "protocol/link_words.h"

namespace quorvex {

Session::Session(HidLibrary& hid, Clock& clock, TimerService& timers, DialogHost& host,
                 DeviceNotifier* notifier)
    : notifier_(notifier),
      link_(hid),
      ctx_(link_, clock, timers, host),
      language_(ctx_),
      engine_(ctx_, language_),
      params_(ctx_, engine_, language_),
      restore_(ctx_, engine_, language_, params_),
      update_(ctx_, engine_, language_, params_, restore_),
      files_(ctx_, engine_, language_) {
    engine_.SetHooks(*this, update_);
    host.AnswerTo(this);
}

Session::~Session() {
    ctx_.host.AnswerTo(nullptr);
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
        return;
    }
    // ESCs carry no serial number: a read that finds another set than the
    // last write left is another ESC (a lead moved faster than the silence
    // that counts as gone), and the way back belongs to the first.
    if (engine_.LastParamReply() != params_.LastWriteCheck().readBack) params_.WithdrawUndo();
    if (restore_.OfferPending()) restore_.Offer();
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
    // Without an ESC the command's own check explains ("linkNoEstablished").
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

CommandResult Session::RestoreDefaults(WriteCommand command) {
    return Admit(UserCommand::Restore) ? params_.RestoreDefaults(command) : CommandResult::NotNow;
}

CommandResult Session::SendParamSet(const ParamSet& set, WriteCommand command) {
    return Admit(UserCommand::Send) ? params_.SendParamSet(set, command) : CommandResult::NotNow;
}

std::vector<HistoryItem> Session::HistoryItems() const {
    // An entry's read-back may still be on its way to disk.
    ctx_.writer->Finish();
    return ctx_.history != nullptr ? ctx_.history->Items() : ListUserHistory();
}

ConnectedEsc Session::Connected() const {
    ConnectedEsc esc;
    esc.kind = engine_.State().kind;
    esc.version = engine_.EscVersion();
    esc.loaderOnly = engine_.State().escLoaderOnly;
    if (engine_.State().paramsLoaded) esc.reply = engine_.LastParamReply();
    return esc;
}

WriteBackProof Session::ProveUndoNow() const {
    std::vector<HistoryItem> items = HistoryItems();
    const ConnectedEsc esc = Connected();
    for (HistoryItem& item : items) {
        if (item.updateBackup || item.kind != esc.kind) continue;
        if (item.readable) restore_.BytesOf(item.path, item.writes);
        break;
    }
    return ProveUndo(items, esc);
}

WriteBackProof Session::ProveWriteBackNow(const std::string& path) const {
    std::vector<HistoryItem> items = HistoryItems();
    for (HistoryItem& item : items)
        if (item.path == path && item.readable) restore_.BytesOf(item.path, item.writes);
    return ProveWriteBack(items, path, Connected());
}

CommandResult Session::RefuseWriteBack(const WriteBackProof& proof) {
    if (proof.verdict == WriteBackProof::Verdict::AlreadyHeld) {
        ctx_.Status(language_.MessageText("writeBackHeld"));
        return ctx_.Refuse(CommandResult::AlreadyHeld);
    }
    ctx_.ShowMessage(proof.reason + "\n" + language_.MessageText("writeBackNotSent"), MessageIcon::Exclamation);
    ctx_.Status(language_.MessageText("writeBackNotSent"));
    return ctx_.Refuse(CommandResult::Unproven);
}

CommandResult Session::SendDocument(const ParamDocument& doc, WriteCommand command) {
    return Admit(UserCommand::Send) ? params_.SendDocument(doc, command) : CommandResult::NotNow;
}

CommandResult Session::RestoreHistoryEntry(const std::string& path) {
    if (!Admit(UserCommand::Send)) return CommandResult::NotNow;
    if (!engine_.State().escConnected || !engine_.State().paramsLoaded)
        return restore_.RestoreFrom(path, WriteCommand::RestoreHistory);  // says why not
    const WriteBackProof proof = ProveWriteBackNow(path);
    using Verdict = WriteBackProof::Verdict;
    if (proof.verdict == Verdict::Impossible || proof.verdict == Verdict::AlreadyHeld)
        return RefuseWriteBack(proof);
    const WriteCommand command = proof.entry.updateBackup ? WriteCommand::RestoreBackup : WriteCommand::RestoreHistory;
    if (proof.verdict != Verdict::Unproven) return restore_.RestoreFrom(path, command);
    return ctx_.requests.Ask(Question::WriteBackUnproven,
                             proof.reason + "\n" + language_.MessageText("writeBackAsk"),
                             [this, path, command](const HostAnswer& answer) {
                                 if (answer.yes) return restore_.RestoreFrom(path, command);
                                 ctx_.Status(language_.MessageText("writeBackNotSent"));
                                 return ctx_.Refuse(CommandResult::Unproven);
                             });
}

CommandResult Session::Undo() {
    if (!Admit(UserCommand::Send)) return CommandResult::NotNow;
    WithdrawUndoOfGoneEsc();
    if (!UndoAvailable()) {
        ctx_.Status(language_.MessageText("nothingToUndo"));
        return ctx_.Refuse(CommandResult::NothingToUndo);
    }
    const CommandResult result = UndoNewest(false);
    // One step back; the history list goes further.
    if (result == CommandResult::Started) params_.WithdrawUndo();
    return result;
}

CommandResult Session::UndoNewest(bool force) {
    if (!Admit(UserCommand::Send)) return CommandResult::NotNow;
    if (!engine_.State().escConnected || !engine_.State().paramsLoaded) {
        ctx_.ShowMessage(NotConnectedText(language_, ctx_.linkReport), MessageIcon::Exclamation);
        return ctx_.Refuse(CommandResult::NotConnected);
    }
    const WriteBackProof proof = ProveUndoNow();
    using Verdict = WriteBackProof::Verdict;
    if (proof.verdict == Verdict::Impossible || proof.verdict == Verdict::AlreadyHeld ||
        (proof.verdict == Verdict::Unproven && !force))
        return RefuseWriteBack(proof);
    return restore_.RestoreFrom(proof.entry.path, WriteCommand::Undo);
}

void Session::EscUpdate() {
    if (Admit(UserCommand::Update)) update_.EscUpdate();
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
    // Before the ESC's version is in, its kind is not known: a parameter read
    // then would be taken for one of kind 0. The read that is coming (version,
    // then parameters) fills the lists in the new language anyway.
    const EngineState& state = engine_.State();
    const bool kindKnown = state.kind != 0 && state.exchangeStep != ExchangeStep::VersionQuery;
    if ((mode == SessionMode::Ready || mode == SessionMode::Reading) && kindKnown) {
        engine_.StartParamRead();  // no status text: only the lists change
    }
}

void Session::Start(const SessionOptions& options) {
    InitGearingCalculator();
    if (options.language) {
        language_.Use(*options.language);
    } else {
        language_.SetBaseFolder(options.baseFolder);
        language_.SetFallbackFile(options.fallbackLanguageFile);
    }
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
