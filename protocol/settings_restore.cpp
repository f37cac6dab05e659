#include "protocol/settings_restore.h"

#include <algorithm>
#include <optional>

#include "files/document_write.h"
#include "files/param_set.h"
#include "base/time_text.h"
#include "files/update_backup.h"
#include "protocol/link_words.h"

namespace quorvex {

CommandResult SettingsRestore::BeginBackup(const BackupThen& then) {
    saved_ = {};
    writing_ = {};
    lastBackupPath_.clear();
    restoredPath_.clear();
    const EngineState& state = engine_.State();
    const std::vector<std::uint8_t>& reply = engine_.LastParamReply();
    // An ESC that holds only its loader has no settings to lose now (a reply
    // still kept is from before, and was saved then); those it lost are
    // offered from the backups once the update is done.
    if (state.escLoaderOnly) {
        saved_.loaderOnly = true;
        return then(BackupStep::Ready);
    }
    if (state.paramsLoaded && !reply.empty()) {
        // What the ESC stores, not the panel, which may hold changes not sent.
        writing_.set = engine_.DecodeReply(reply);
        writing_.kind = state.kind;
        writing_.reply = reply;
        // Marked as not completed until the ESC confirms the update: should it
        // fail, this is the file the retry offers back.
        backupRecord_ = {};
        backupRecord_.reply = reply;
        backupRecord_.timeUtc = UtcNowText();
        backupRecord_.imageSize = imageSize_;
        backupRecord_.imageSha256 = imageSha256_;
        ctx_.writer->Save(UpdateBackupText(writing_.set, backupRecord_), state.kind);
        return PollBackup(then);
    }
    return AskWithoutBackup(language_.MessageText("unreadAsk"), then);
}

CommandResult SettingsRestore::AskWithoutBackup(const std::string& text, const BackupThen& then) {
    return ctx_.requests.Ask(
        Question::UpdateWithoutBackup, text,
        [then](const HostAnswer& answer) { return then(answer.yes ? BackupStep::Ready : BackupStep::Declined); },
        AnswerNeeds::Link);
}

CommandResult SettingsRestore::PollBackup(const BackupThen& then) {
    const std::optional<BackupSaved> saved = ctx_.writer->Poll();
    if (!saved) return then(BackupStep::Writing);
    Writing writing = std::move(writing_);
    writing_ = {};
    if (saved->ok) {
        lastBackupPath_ = saved->path;
        backupSet_ = std::move(writing.set);
        saved_.kind = writing.kind;
        saved_.reply = std::move(writing.reply);
        return then(BackupStep::Ready);
    }
    return AskWithoutBackup(language_.MessageText("backupFailAsk") + "\n" + saved->error, then);
}

void SettingsRestore::UpdateConfirmed() {
    saved_.offerPending = !saved_.reply.empty() || saved_.loaderOnly;
    if (lastBackupPath_.empty()) return;
    // Kept in place, now marked as completed; when this fails the backup
    // still counts as one of an update that did not complete, which later
    // is only ever offered, never written unasked.
    backupRecord_.completed = true;
    ctx_.writer->Replace(lastBackupPath_, UpdateBackupText(backupSet_, backupRecord_));
}

void SettingsRestore::MarkWrittenBack(const std::string& path) {
    if (path.empty()) return;
    if (path == lastBackupPath_) {
        backupRecord_.writtenBack = UtcNowText();
        ctx_.writer->Replace(path, UpdateBackupText(backupSet_, backupRecord_));
        return;
    }
    StoredSet backup;
    std::string error;
    // Only a backup: a history entry or a document of the user's stays as it is.
    if (!ReadStoredSet(path, backup, error) || backup.isHistory || !backup.completed) return;
    ParamSet set = DecodeParamSet(language_.File(), backup.kind, backup.reply, ctx_.gearingMax);
    set.escVersion = backup.version;
    UpdateRecord record = UpdateRecordOf(backup);
    record.writtenBack = UtcNowText();
    ctx_.writer->Replace(path, UpdateBackupText(set, record));
}

bool SettingsRestore::SameKind(std::uint8_t kind, const std::vector<std::uint8_t>& reply) const {
    // Car and air ESCs both send 11 bytes: the length alone does not tell them apart.
    return engine_.State().kind == kind && ParamFrameLengthFor(kind) != 0 &&
           engine_.LastParamReply().size() == reply.size();
}

CommandResult SettingsRestore::WriteBack(const std::vector<std::uint8_t>& reply, WriteCommand command,
                                         const std::string& path) {
    FrameBuffer frame;
    frame.bytes[0] = kParamLead;
    std::copy(reply.begin(), reply.end(), frame.bytes.begin() + 1);
    frame.bytes[reply.size() + 1] = kParamTrailer;
    frame.length = static_cast<std::int32_t>(reply.size() + 2);
    return params_.KeepThenWrite(command, frame, true, nullptr, [this, command, path] {
        restoredFromHistory_ = command == WriteCommand::Undo || command == WriteCommand::RestoreHistory;
        restoredPath_ = path;
    });
}

std::string SettingsRestore::BackupLine(const StoredSet& backup) const {
    std::string line = (backup.time.empty() ? std::string("?") : backup.time) + "  " + backup.path;
    const ParamSet set = DecodeParamSet(language_.File(), backup.kind, backup.reply, ctx_.gearingMax);
    std::string values;
    for (const ParamValue& v : set.values)
        values += (values.empty() ? "" : ", ") + v.label + " " + v.text;
    return line + (values.empty() ? std::string() : "\n    " + values);
}

void SettingsRestore::OfferUnfinished() {
    saved_.loaderOnly = false;
    std::vector<StoredSet> unfinished;
    // Only what fits the ESC as it answers now (the same test as after any update).
    for (StoredSet& backup : UnfinishedBackups(BackupFolder(), engine_.State().kind))
        if (SameKind(backup.kind, backup.reply)) unfinished.push_back(std::move(backup));
    if (unfinished.empty()) return;
    if (unfinished.size() > 1) {
        // Any of them may be this ESC's: the user names it, or none is written.
        std::string text = language_.MessageText("unfinishedSeveral");
        for (const StoredSet& backup : unfinished) text += "\n" + BackupLine(backup);
        ctx_.requests.Message(
            text, MessageIcon::Exclamation, [this](const HostAnswer&) { return OfferOtherBackup(); },
            AnswerNeeds::Link);
        return;
    }
    const StoredSet& newest = unfinished.front();
    ctx_.requests.Ask(
        Question::RestoreSettings,
        language_.MessageText("restoreUnfinishedAsk") + "\n" + BackupLine(newest),
        [this, newest](const HostAnswer& answer) {
            if (!answer.yes) return OfferOtherBackup();
            std::vector<std::uint8_t> bytes;
            std::string error;
            if (!DocumentBytes(newest.document, bytes, error)) {
                ctx_.ShowMessage(newest.path + ": " + error, MessageIcon::Exclamation);
                return CommandResult::BackupRefused;
            }
            return WriteBack(bytes, WriteCommand::SettingsAfterUpdate, newest.path);
        },
        AnswerNeeds::Link);
}

CommandResult SettingsRestore::OfferOtherBackup() {
    FileDialogRequest request;
    request.save = false;
    request.filters = {{language_.MessageText("backupFiles") + " (*.json)", "*.json"},
                       {language_.MessageText("allFiles") + " (*.*)", "*.*"}};
    request.defaultExtension = "json";
    request.initialFolder = BackupFolder();
    return ctx_.requests.File(
        request,
        [this](const HostAnswer& answer) {
            if (!answer.path || answer.path->empty()) return CommandResult::Started;
            return RestoreFrom(*answer.path);
        },
        AnswerNeeds::Link);
}

bool SettingsRestore::DocumentBytes(const ParamDocument& doc, std::vector<std::uint8_t>& bytes,
                                    std::string& error) const {
    // Resolved against what the ESC holds now, with the panel's texts, by
    // the rule every write of a document follows.
    const ParamSet held = engine_.DecodeReply(engine_.LastParamReply());
    if (!WholeDocumentBytes(doc, held, ctx_.gearingMax, bytes, error)) return false;
    if (bytes.size() == engine_.LastParamReply().size()) return true;
    error = "The document's parameters do not fit the ESC as it answers now.";
    return false;
}

bool SettingsRestore::BytesOf(const std::string& path, std::vector<std::uint8_t>& bytes) const {
    StoredSet backup;
    std::string error;
    return engine_.State().paramsLoaded && ReadStoredSet(path, backup, error) &&
           DocumentBytes(backup.document, bytes, error);
}

CommandResult SettingsRestore::RestoreFrom(const std::string& path, WriteCommand command) {
    StoredSet backup;
    std::string error;
    if (!engine_.State().escConnected || !engine_.State().paramsLoaded) {
        ctx_.ShowMessage(NotConnectedText(language_, ctx_.linkReport), MessageIcon::Exclamation);
        return ctx_.Refuse(CommandResult::NotConnected);
    }
    if (!ReadStoredSet(path, backup, error)) {
        ctx_.ShowMessage(error, MessageIcon::Exclamation);
        return ctx_.Refuse(CommandResult::BackupRefused);
    }
    if (!SameKind(backup.kind, backup.reply)) {
        ctx_.ShowMessage(language_.MessageText("backupOtherKind") + "\n" + path,
                         MessageIcon::Exclamation);
        return ctx_.Refuse(CommandResult::BackupRefused);
    }
    std::vector<std::uint8_t> bytes;
    if (!DocumentBytes(backup.document, bytes, error)) {
        ctx_.ShowMessage(path + ": " + error, MessageIcon::Exclamation);
        return ctx_.Refuse(CommandResult::BackupRefused);
    }
    params_.CancelWrite();
    return WriteBack(bytes, command, path);
}

void SettingsRestore::Offer() {
    saved_.offerPending = false;
    if (saved_.loaderOnly) return OfferUnfinished();
    if (lastBackupPath_.empty() || saved_.reply.empty()) return;
    const std::vector<std::uint8_t>& reply = engine_.LastParamReply();
    // What the ESC holds after the update: the proof for writing the backup back later.
    backupRecord_.after = reply;
    backupRecord_.afterVersion = engine_.EscVersion();
    ctx_.writer->Replace(lastBackupPath_, UpdateBackupText(backupSet_, backupRecord_));
    if (reply == saved_.reply) {  // the new firmware kept them
        ctx_.Status(language_.MessageText("backupSaved") + " " + lastBackupPath_);
        return;
    }
    if (!SameKind(saved_.kind, saved_.reply)) {
        ctx_.ShowMessage(language_.MessageText("backupKept") + "\n" + lastBackupPath_, MessageIcon::None);
        return;
    }
    ctx_.requests.Ask(
        Question::RestoreSettings, language_.MessageText("restoreAsk") + "\n" + lastBackupPath_,
        [this](const HostAnswer& answer) {
            if (!answer.yes) return CommandResult::Started;
            return WriteBack(saved_.reply, WriteCommand::SettingsAfterUpdate, lastBackupPath_);
        },
        AnswerNeeds::Link);
}

void SettingsRestore::Checked(const WriteCheck& check) {
    if (check.Differing().empty()) {
        MarkWrittenBack(restoredPath_);
        ctx_.Status(language_.MessageText(restoredFromHistory_ ? "historyRestored" : "restoreDone"));
        return;
    }
    ctx_.ShowMessage(language_.MessageText(restoredFromHistory_ ? "historyMismatch" : "restoreMismatch") +
                         "\n" + restoredPath_,
                     MessageIcon::Exclamation);
}

}  // namespace quorvex
