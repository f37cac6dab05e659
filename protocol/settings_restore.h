// The ESC's settings around a firmware update: saved to a backup file before
// it, and after a confirmed update offered back once the new firmware has
// been read, when the ESC is still of the same kind.  The bytes go out
// exactly as the ESC stored them, and the read-back that follows is checked
// against them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/backup_writer.h"
#include "files/param_document.h"
#include "files/param_set.h"
#include "files/update_backup.h"
#include "protocol/exchange_engine.h"
#include "protocol/outcomes.h"
#include "protocol/param_commands.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"

namespace quorvex {

// Where the backup before an update stands.
enum class BackupStep : std::uint8_t {
    Ready,     // saved, or the update goes on without one: it may start
    Writing,   // on its way to disk: ask PollBackup on each tick
    Declined,  // no backup, and the user said No: the update must not start
};

class SettingsRestore {
public:
    // What the update does once the backup stands Ready or Declined, or on
    // each tick while it is Writing; its result is the command's.
    using BackupThen = std::function<CommandResult(BackupStep)>;

    SettingsRestore(SessionContext& ctx, ExchangeEngine& engine, SessionLanguage& language,
                    ParamCommands& params)
        : ctx_(ctx), engine_(engine), language_(language), params_(params),
          writer_(std::make_unique<DirectBackupWriter>()) {}

    // Who writes the backups from now on (on the caller's thread until set).
    void SetWriter(std::unique_ptr<BackupWriter> writer) { writer_ = std::move(writer); }

    // Starts saving the ESC's settings before an update, or asks whether to
    // go on without a backup; then learns where it stands, now or with the
    // answer (Asked is returned meanwhile).
    CommandResult BeginBackup(const BackupThen& then);
    // While BeginBackup's backup is Writing: Writing until it is on disk
    // (Ready) or failed, when the user is asked whether to go on without it.
    CommandResult PollBackup(const BackupThen& then);
    // The update was confirmed: the backup says so, and the saved settings
    // are offered after the next read.  An ESC that held only its loader lost
    // its settings earlier: the backup of an update that did not complete,
    // not yet written back, is offered instead; several are listed, and the
    // user picks one.
    void UpdateConfirmed();
    bool OfferPending() const { return saved_.offerPending; }
    // After the first parameter reply of the new firmware.
    void Offer();
    // Writes the settings of a backup back to the connected ESC, when it is of
    // the backup's kind (the message says why not, otherwise); the read-back
    // is checked as after an update.
    // command names the write in the history: "restore-backup" for a backup,
    // "undo" or "restore-history" for an entry of the history, whose
    // read-back messages speak of the history instead of the update.
    CommandResult RestoreFrom(const std::string& path,
                              const std::string& command = "restore-backup");
    // What RestoreFrom(path) would send to the connected ESC; false when it
    // would refuse the file.
    bool BytesOf(const std::string& path, std::vector<std::uint8_t>& bytes) const;
    // The read-back of the settings written back.
    void Checked(const WriteCheck& check);

    // Path of the backup written before the last update, "" when none was.
    const std::string& LastBackupPath() const { return lastBackupPath_; }
    // Path of the backup whose settings were last written back, "" when none was.
    const std::string& RestoredPath() const { return restoredPath_; }

private:
    SessionContext& ctx_;
    ExchangeEngine& engine_;
    SessionLanguage& language_;
    ParamCommands& params_;
    // After an update of an ESC that held only its loader.
    void OfferUnfinished();
    // The file dialog for a backup of the user's choice, written back when chosen.
    CommandResult OfferOtherBackup();
    CommandResult AskWithoutBackup(const std::string& text, const BackupThen& then);
    // A backup whose settings were written back is marked so, and not offered again.
    void MarkWrittenBack(const std::string& path);
    // A backup's time, path and values, for a question or a list.
    std::string BackupLine(const UpdateBackup& backup) const;
    // Whether the connected ESC takes settings of kind with reply's length.
    bool SameKind(std::uint8_t kind, const std::vector<std::uint8_t>& reply) const;
    // The bytes doc writes to the connected ESC; false with the reason.
    bool DocumentBytes(const ParamDocument& doc, std::vector<std::uint8_t>& bytes,
                       std::string& error) const;
    // Sends reply as a parameter frame awaiting its read-back, after the
    // ESC's set was kept, and takes path as the one restored; HistoryRefused
    // (nothing sent) when keeping it was refused, Asked while the user decides.
    CommandResult WriteBack(const std::vector<std::uint8_t>& reply, const std::string& command,
                            const std::string& path);

    std::unique_ptr<BackupWriter> writer_;
    std::string lastBackupPath_;
    std::string restoredPath_;
    // The backup on its way to disk.
    struct Writing {
        ParamSet set;
        std::uint8_t kind = 0;
        std::vector<std::uint8_t> reply;
    } writing_;
    bool restoredFromHistory_ = false;
    ParamSet backupSet_;  // what the backup holds, rewritten once the update completes
    UpdateRecord backupRecord_;
    // The settings saved before the running update, offered back after it.
    struct SavedSettings {
        std::uint8_t kind = 0;
        std::vector<std::uint8_t> reply;
        bool offerPending = false;  // set when the update is confirmed
        bool loaderOnly = false;    // the ESC held only its loader before the update
    } saved_;
};

}  // namespace quorvex
