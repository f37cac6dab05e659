#include "protocol/settings_restore.h"

#include <algorithm>
#include <optional>

#include "files/document_write.h"
#include "files/param_set.h"
#include "files/kind_documents.h"
#include "files/update_backup.h"

namespace quorvex {

BackupStep SettingsRestore::BeginBackup() {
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
        return BackupStep::Ready;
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
        ctx_.writer->Save(UpdateBackupText(writing_.set, backupRecord_), state.kind);
        return PollBackup();
    }
    return ctx_.Ask(Question::UpdateWithoutBackup, language_.MessageText("unreadAsk"))
               ? BackupStep::Ready
               : BackupStep::Declined;
}

BackupStep SettingsRestore::PollBackup() {
    const std::optional<BackupSaved> saved = ctx_.writer->Poll();
    if (!saved) return BackupStep::Writing;
    Writing writing = std::move(writing_);
    writing_ = {};
    if (saved->ok) {
        lastBackupPath_ = saved->path;
        backupSet_ = std::move(writing.set);
        saved_.kind = writing.kind;
        saved_.reply = std::move(writing.reply);
        return BackupStep::Ready;
    }
    return ctx_.Ask(Question::UpdateWithoutBackup,
                    language_.MessageText("backupFailAsk") + "\n" + saved->error)
               ? BackupStep::Ready
               : BackupStep::Declined;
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
    UpdateBackup backup;
    std::string error;
    // Only a backup: a history entry or a document of the user's stays as it is.
    if (!ReadUpdateBackup(path, backup, error) || backup.isHistory || !backup.completed) return;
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

bool SettingsRestore::WriteBack(const std::vector<std::uint8_t>& reply, WriteCommand command) {
    FrameBuffer frame;
    frame.bytes[0] = kParamLead;
    std::copy(reply.begin(), reply.end(), frame.bytes.begin() + 1);
    frame.bytes[reply.size() + 1] = kParamTrailer;
    frame.length = static_cast<std::int32_t>(reply.size() + 2);
    restoredFromHistory_ = command == WriteCommand::Undo || command == WriteCommand::RestoreHistory;
    return params_.KeepThenWrite(command, frame, true, nullptr) == CommandResult::Started;
}

std::string SettingsRestore::BackupLine(const UpdateBackup& backup) const {
    std::string line = (backup.time.empty() ? std::string("?") : backup.time) + "  " + backup.path;
    const ParamSet set = DecodeParamSet(language_.File(), backup.kind, backup.reply, ctx_.gearingMax);
    std::string values;
    for (const ParamValue& v : set.values)
        values += (values.empty() ? "" : ", ") + v.label + " " + v.text;
    return line + (values.empty() ? std::string() : "\n    " + values);
}

void SettingsRestore::OfferUnfinished() {
    saved_.loaderOnly = false;
    std::vector<UpdateBackup> unfinished;
    // Only what fits the ESC as it answers now (the same test as after any update).
    for (UpdateBackup& backup : UnfinishedBackups(BackupFolder(), engine_.State().kind))
        if (SameKind(backup.kind, backup.reply)) unfinished.push_back(std::move(backup));
    if (unfinished.empty()) return;
    if (unfinished.size() > 1) {
        // Any of them may be this ESC's: the user names it, or none is written.
        std::string text = language_.MessageText("unfinishedSeveral");
        for (const UpdateBackup& backup : unfinished) text += "\n" + BackupLine(backup);
        ctx_.ShowMessage(text, MessageIcon::Exclamation);
    } else if (const UpdateBackup* newest = &unfinished.front();
               ctx_.Ask(Question::RestoreSettings, language_.MessageText("restoreUnfinishedAsk") + "\n" +
                                                       BackupLine(*newest))) {
        if (!ctx_.link.IsOpen() || !engine_.State().escConnected) return;
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!DocumentBytes(newest->document, bytes, error)) {
            ctx_.ShowMessage(newest->path + ": " + error, MessageIcon::Exclamation);
            return;
        }
        if (WriteBack(bytes, WriteCommand::SettingsAfterUpdate)) restoredPath_ = newest->path;
        return;
    }
    // Another backup instead, or none.
    FileDialogRequest request;
    request.save = false;
    request.filters = {{language_.MessageText("backupFiles") + " (*.json)", "*.json"},
                       {language_.MessageText("allFiles") + " (*.*)", "*.*"}};
    request.defaultExtension = "json";
    request.initialFolder = BackupFolder();
    const std::optional<std::string> path = ctx_.AskFilePath(request);
    if (!path || path->empty() || !ctx_.link.IsOpen()) return;
    RestoreFrom(*path);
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
    UpdateBackup backup;
    std::string error;
    return engine_.State().paramsLoaded && ReadUpdateBackup(path, backup, error) &&
           DocumentBytes(backup.document, bytes, error);
}

CommandResult SettingsRestore::RestoreFrom(const std::string& path, WriteCommand command) {
    UpdateBackup backup;
    std::string error;
    if (!engine_.State().escConnected || !engine_.State().paramsLoaded) {
        ctx_.ShowMessage(language_.MessageText("linkNoEstablished"), MessageIcon::Exclamation);
        return ctx_.Refuse(CommandResult::NotConnected);
    }
    if (!ReadUpdateBackup(path, backup, error)) {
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
    if (!WriteBack(bytes, command)) return CommandResult::HistoryRefused;
    restoredPath_ = path;
    return CommandResult::Started;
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
    const bool sameKind = SameKind(saved_.kind, saved_.reply);
    bool restore = false;
    if (sameKind) {
        restore = ctx_.Ask(Question::RestoreSettings,
                           language_.MessageText("restoreAsk") + "\n" + lastBackupPath_);
    } else {
        ctx_.ShowMessage(language_.MessageText("backupKept") + "\n" + lastBackupPath_, MessageIcon::None);
    }
    if (!ctx_.link.IsOpen()) return;  // the link box was unplugged meanwhile
    if (!restore || !engine_.State().escConnected) return;
    if (WriteBack(saved_.reply, WriteCommand::SettingsAfterUpdate)) restoredPath_ = lastBackupPath_;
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
