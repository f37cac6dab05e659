// Everything a run of the tool owns, without any window.  The Session wires
// its parts to the link, the clock and the host: the exchange engine (a step
// machine advanced by Tick), the parameter commands, the firmware update with
// the settings kept around it, the parameter files and the language.  The Qt
// dialog, the command line and the tests each drive one Session through its
// event entry points and lend it a DialogHost and the timers; what is to be
// shown goes out as SessionEvents, which the window's presenter paints.
// What needs the user goes to the DialogHost as a request and comes back
// through the answer calls below; no step waits on the stack meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/backup_writer.h"
#include "files/param_file.h"
#include "i18n/language_file.h"
#include "link/clock.h"
#include "link/device_notifier.h"
#include "link/hid_library.h"
#include "link/link.h"
#include "protocol/command_table.h"
#include "protocol/engine_state.h"
#include "protocol/exchange_engine.h"
#include "protocol/firmware_update.h"
#include "protocol/host.h"
#include "protocol/link_words.h"
#include "protocol/outcomes.h"
#include "protocol/param_commands.h"
#include "protocol/param_files.h"
#include "protocol/session_context.h"
#include "protocol/session_events.h"
#include "protocol/session_language.h"
#include "protocol/settings_restore.h"
#include "protocol/timers.h"
#include "protocol/write_back_proof.h"

namespace quorvex {

// What a run of the session starts with.
struct SessionOptions {
    // The folder language.ini lies in ("" looks for it at the root).
    std::string baseFolder;
    // Where texts missing from that file are looked up next; "" for nowhere.
    std::string fallbackLanguageFile;
    // The language of this run only, lang_sel left alone (the command line's
    // --lang); none: lang_sel of the file.
    std::optional<std::uint8_t> langFlag;
    // A language file already read, in place of baseFolder and
    // fallbackLanguageFile: the session works on a copy, which shares its
    // parse, so that sessions started one after another parse the file once.
    std::optional<LanguageFile> language;
};

class Session final : public HostAnswers, private ExchangeHooks {
public:
    Session(HidLibrary& hid, Clock& clock, TimerService& timers, DialogHost& host,
            DeviceNotifier* notifier);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- Start: the gearing calculator, the language files and the texts in
    // the run's language, then link detection.  Called once.
    void Start(const SessionOptions& options);
    // Captions, menu, title and parameter texts again in the stored language.
    void ApplyLanguage() { language_.Apply(engine_.State()); }
    // Teardown: stops TIMER_EXCHANGE and closes the link if open, cancels the
    // device-notice registration.
    void Shutdown();

    // --- Events.
    // Timer id 1 runs OpenLinkTick, id 0 one engine Tick; others are ignored.
    void OnTimer(int id);
    void OpenLinkTick();
    // One engine tick, then the link is closed and looked for again when it
    // failed too often in a row or its handle went.
    // What the tick asks the host reaches it after the tick has returned.
    void Tick() {
        ctx_.requests.HoldDelivery();
        engine_.Tick();
        CheckLinkAlive();
        WithdrawUndoOfGoneEsc();
        if (link_.Handle() != 0) ReportOpenLink();
        ctx_.requests.DeliverHeld();
    }
    void OnDeviceChange(const DeviceNotice& notice);

    // --- The host's answers to its open requests (protocol/host.h): the step
    // that asked goes on from here.  False for an id not open.
    bool MessageClosed(RequestId id) override { return ctx_.requests.MessageClosed(id); }
    bool Answer(RequestId id, bool yes) override { return ctx_.requests.Answer(id, yes); }
    bool FileChosen(RequestId id, std::optional<std::string> path) override {
        return ctx_.requests.FileChosen(id, std::move(path));
    }
    // True while an engine step is on the stack.
    bool InTick() const { return engine_.InTick(); }
    // True while a message, question or file dialog awaits its answer.
    bool AwaitingAnswer() const { return ctx_.requests.AnyOpen(); }
    // Hands every notice waiting at the notifier to OnDeviceChange.
    void PumpDeviceNotices();

    // --- User commands.  Each is first checked against the table of states
    // and commands (command_table.h): one the session's state does not allow
    // sends nothing, says why in the status field and returns NotNow (the
    // state in LastRefusal).  Without an ESC the command's own check shows
    // the link message, as always.  One that must ask the user first
    // returns Asked while the question is open; what the answer did then
    // comes as events (ParamSetSent, CommandRefused, UpdateFinished ...).
    void ReadSetting();
    // Refused for a kind without a default block.
    CommandResult RestoreDefaults(WriteCommand command = WriteCommand::RestoreDefaults);
    // Writes a parameter set of the connected kind (the one ParamReplyRead
    // reported, changed, or the window's panel); ParamSetSent reports it.
    // Refused, with the reason in the status line, for a set that is not
    // whole (lists emptied for a read-back, a failed read, an import that
    // left a list without a selection).  Values that still show their raw
    // bytes go out as those bytes.
    // command names the write in the history and its events.
    CommandResult SendParamSet(const ParamSet& set, WriteCommand command = WriteCommand::SendSetting);
    // Writes a parameter document (the window's named sets) onto what the
    // ESC holds, as SendParamSet; refused with DocumentRefused and the reason
    // for one the ESC cannot take.
    CommandResult SendDocument(const ParamDocument& doc, WriteCommand command = WriteCommand::ApplySet);
    // Writes back the set kept before the last write to this ESC, with the
    // read-back checked; offered only while that ESC stays connected and
    // every read since holds the set the write left (after a silence that
    // counts as gone, or a read that finds another set, the history is the
    // way back).  Refused with NothingToUndo otherwise.
    // Undo also needs the proof of write_back_proof.h: the ESC holds the set
    // recorded after the newest write to its kind.
    CommandResult Undo();
    // The same without this run's own write: the newest entry of the
    // connected ESC's kind (the command line's undo); force writes it back
    // also when the ESC cannot be proven to be its ESC.
    CommandResult UndoNewest(bool force);
    bool UndoAvailable() const {
        const EngineState& s = engine_.State();
        return !params_.UndoPath().empty() && s.escConnected && !s.escGone;
    }
    // Writes back a history entry (or backup) of the connected ESC's kind,
    // checked against the table of states like Send Setting, when the ESC is
    // proven to be the entry's (write_back_proof.h); otherwise the user is
    // asked (Question::WriteBackUnproven, the reason given) and No sends nothing.
    CommandResult RestoreHistoryEntry(const std::string& path);
    // The entries and backups as the session's history lists them, newest first.
    std::vector<HistoryItem> HistoryItems() const;
    // The ESC as it answers now, for the proof.
    ConnectedEsc Connected() const;
    // The proofs the write-backs above go by, with the bytes the entry
    // would send worked out for the connected ESC.
    WriteBackProof ProveUndoNow() const;
    WriteBackProof ProveWriteBackNow(const std::string& path) const;
    // The history entry Undo writes back, "" when none.
    const std::string& UndoPath() const { return params_.UndoPath(); }
    // Where the ESC's set is kept before each write (nullptr: nowhere); not
    // owned.  A store that fails makes the write ask (Question::WriteWithoutHistory).
    // The writes the writer has under way for the one before are done first.
    void SetHistory(SettingsHistory* history) {
        ctx_.writer->Finish();
        ctx_.history = history;
    }
    // Asks for an image file, loads it and starts the transfer after the
    // checks (connection, image size, parameter backup); a refusal is
    // reported (CommandRefused) with polling resumed.
    void EscUpdate();
    // The same with the image already read, as the command line hands it
    // over.  Started, or why nothing was sent (the reason shown as a message,
    // or the user's No to a question) with polling resumed.
    CommandResult BeginFirmwareUpdateImage(const std::vector<std::uint8_t>& image);
    // Stops a firmware update under way: the transfer stops, the ESC is sent
    // the abandon frame, UpdateFinished(Abandoned) is reported and polling
    // resumes.  Started when an update was stopped; NothingToStop (nothing
    // sent) when none was under way.
    CommandResult AbandonUpdate() { return update_.Abandon(); }
    // Asks for a file and saves shown, the list positions the panel shows.
    void ExportData(const ParamFile& shown);
    // Asks for a file and reads it; ParamFileImported reports its positions.
    void ImportData();
    // Export without the dialog and without the connection check: shown
    // written to exactly path (atomically; false with the reason in error).
    bool ExportParamsTo(const std::string& path, const ParamFile& shown, std::string& error) {
        return files_.ExportTo(path, shown, error);
    }
    // 0 English, 1 Chinese; LanguageChanged reports the texts to show.
    void ChooseLanguage(std::uint8_t lang);
    // Who writes the backup before a firmware update and the history entry
    // before a parameter write (on the caller's thread unless set); the
    // update and the write wait on their ticks until it is on disk.
    void SetBackupWriter(std::unique_ptr<BackupWriter> writer) {
        ctx_.writer->Finish();
        ctx_.writer = std::move(writer);
    }
    // The speed's upper bound the window's gearing calculator gives now.
    void SetGearingMax(std::int32_t max) { ctx_.gearingMax = max; }

    // Where the engine reports what happens (nullptr: nowhere); not owned.
    void SetEvents(SessionEvents* events) { ctx_.SetEvents(events); }
    // Further observers, told before the one SetEvents names (a presenter);
    // not owned, and each must leave before it goes.
    void Subscribe(SessionEvents& events) { ctx_.Subscribe(events); }
    void Unsubscribe(SessionEvents& events) { ctx_.Unsubscribe(events); }
    // Every frame sent and every reply received, for a trace; empty to stop.
    void SetTrace(Link::TraceSink trace) { link_.SetTrace(std::move(trace)); }
    bool LinkOpen() { return link_.IsOpen(); }
    // Which way the link box failed last while no transfer has worked since.
    Link::Failure LinkFailure() const { return link_.LastFailure(); }

    // A command the window refused before it reached the session (a value
    // the panel cannot send): text in the status line, reason told to the
    // events; nothing is sent.
    CommandResult RefuseCommand(CommandResult reason, const std::string& text) {
        ctx_.Status(text);
        return ctx_.Refuse(reason);
    }

    // --- Queries.
    // What the session is doing, for the table of states and commands.
    SessionMode Mode() const { return ModeOf(engine_.State()); }
    // The last command refused for the session's state (NotNow).
    const Refusal& LastRefusal() const { return lastRefusal_; }
    // Why a command is refused in mode, in the window's language.
    std::string RefusalText(SessionMode mode) const;
    const EngineState& State() const { return engine_.State(); }
    // True while a firmware image is on its way.
    bool UpdateUnderWay() const { return engine_.UpdateUnderWay(); }
    // True while a parameter write awaits its read-back.
    bool WriteAwaitingReadBack() const { return params_.WritePending(); }
    // True while a parameter read has gone unanswered as many ticks as a lead
    // moved to another ESC leaves the polls (see ExchangeEngine::ParamReadSilent).
    bool ParamReadSilent() const { return engine_.ParamReadSilent(); }
    // Gives up the read-back of a write whose ESC fell silent: the write is
    // left unchecked (no WriteChecked), the lower lamp goes dark and polling
    // resumes, so that the ESC that answers next is read anew, never taken
    // for the read-back.  False, changing nothing, when no write awaits one.
    bool GiveUpReadBack();
    const UpdateState& Update() const { return update_.State(); }
    const std::string& LinkPath() const { return linkPath_; }
    // Where the way to the ESC stands, as last raised, and what the status
    // line says of it in the window's language ("" when nothing is wrong).
    const LinkReport& LinkState() const { return ctx_.linkReport; }
    std::string LinkStateText() const { return LinkSituationText(language_, ctx_.linkReport); }
    // The key's text in the language the window shows ("" when the file lacks it).
    std::string LanguageText(const std::string& key) const { return language_.Text(key); }
    // The same, or the built-in English text of a message the tool added
    // itself when the file lacks it.
    std::string MessageText(const char* key) const { return language_.MessageText(key); }
    // The language file with the texts of the language in force.
    const LanguageFile& Texts() const { return language_.File(); }
    std::int32_t GearingMax() const { return ctx_.gearingMax; }
    // The versions the link box's and the ESC's last replies gave ("" before).
    const std::string& LinkVersion() const { return engine_.LinkVersion(); }
    const std::string& EscVersion() const { return engine_.EscVersion(); }
    // Path of the parameter backup written before the last firmware update,
    // "" when none was written (no parameters loaded, or no update yet).
    const std::string& LastBackupPath() const { return restore_.LastBackupPath(); }
    UpdateOutcome LastUpdateOutcome() const { return update_.LastOutcome(); }
    // Writes the settings of a backup (or any parameter document holding every
    // byte) back to the connected ESC of its kind, with the read-back checked.
    // command names the write in the history: RestoreHistory for an entry of it.
    CommandResult RestoreFromBackup(const std::string& path,
                                    WriteCommand command = WriteCommand::RestoreBackup) {
        return restore_.RestoreFrom(path, command);
    }
    // The backup whose settings were last written back, "" when none was.
    const std::string& RestoredBackupPath() const { return restore_.RestoredPath(); }
    // The bytes of the last accepted parameter reply (empty before the first).
    const std::vector<std::uint8_t>& LastParamReply() const { return engine_.LastParamReply(); }
    // The set they stand for, decoded as ParamReplyRead reports a reply, in
    // the language in force now.
    ParamSet LastParamSet() const { return engine_.DecodeReply(engine_.LastParamReply()); }
    // The last parameter write with its read-back; serial 0 before the first.
    const WriteCheck& LastWriteCheck() const { return params_.LastWriteCheck(); }

private:
    // ExchangeHooks.
    void ParamReplyDone() override;
    // The table's check before a user command: false (the refusal shown and
    // reported) when the session's state does not allow it.
    bool Admit(UserCommand command);
    // Tells why proof refused a write-back, or that the ESC holds it already.
    CommandResult RefuseWriteBack(const WriteBackProof& proof);
    // Remembers the last box listed, follows plugging, starts TIMER_LINK.
    void StartLinkDetection();
    // The speed's upper bound back at the calculator's first positions (GearingReset).
    void InitGearingCalculator();
    // What a removal notice for the open box does: link closed, lamps dark,
    // a write forgotten, an update ended.
    void DropLink();
    void CheckLinkAlive();
    // Raises LinkSituationChanged when report differs from the last one.
    void ReportLink(LinkReport report);
    // The situation of the open box from the engine's state.
    void ReportOpenLink();
    // Undo belongs to the ESC that was changed: gone once it counts as gone.
    void WithdrawUndoOfGoneEsc() {
        if (engine_.State().escGone || !engine_.State().escConnected)
            params_.WithdrawUndo();
    }

    DeviceNotifier* notifier_;
    bool notifierRegistered_ = false;
    Link link_;
    std::string linkPath_;
    bool escSeen_ = false;  // an ESC answered since the box last answered with its version

    SessionContext ctx_;
    SessionLanguage language_;
    ExchangeEngine engine_;
    ParamCommands params_;
    SettingsRestore restore_;
    FirmwareUpdate update_;
    ParamFiles files_;
    Refusal lastRefusal_;
};

}  // namespace quorvex
