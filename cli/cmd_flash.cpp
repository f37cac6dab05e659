// flash: the firmware update of the core (ESC Update with the image given),
// after a confirmation; the core saves the ESC's parameters first and, with
// --restore, writes them back after the update.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/write_request.h"
#include "files/document_write.h"
#include "base/file_path.h"
#include "base/sha256.h"
#include "files/kind_documents.h"
#include "files/settings_history.h"
#include "files/update_backup.h"
#include "files/image_look.h"
#include "protocol/firmware_image.h"

namespace quorvex::cli {
namespace {

// A full block takes three 50 ms ticks; a second per block leaves ample room.
constexpr std::uint32_t kUpdateBaseWaitMs = 10000;
constexpr std::uint32_t kUpdatePerBlockWaitMs = 1000;
// After the image is closed the ESC restarts and is found, identified and read again.
constexpr std::uint32_t kNewVersionWaitMs = 15000;
// 20 settle ticks of 30 ms, the 1,000 ms pause and the read itself, with room.
constexpr std::uint32_t kReadBackWaitMs = 6000;
constexpr int kBarWidth = 40;

class ProgressPrinter {
public:
    explicit ProgressPrinter(CliIo& io) : io_(io) {}
    void Show(const std::string& percent) {
        if (percent.empty() || percent == last_) return;
        last_ = percent;
        if (!io_.outIsTerminal) {
            io_.out << percent << '\n';
            return;
        }
        const int value = std::atoi(percent.c_str());
        const int filled = std::clamp(value, 0, 100) * kBarWidth / 100;
        io_.out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << percent
                << std::flush;
        bar_ = true;
    }
    void End() {
        if (bar_) io_.out << '\n';
        bar_ = false;
    }

private:
    CliIo& io_;
    std::string last_;
    bool bar_ = false;
};

bool Confirmed(CliIo& io, const std::string& image, const std::vector<std::uint8_t>& bytes) {
    io.out << "Replace the ESC's firmware with " << image << " (" << bytes.size()
           << " bytes, SHA-256 " << Sha256Hex(bytes)
           << ")? Keep the ESC powered until it is done. [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(io.in, answer)) {
        io.out << '\n';
        return false;
    }
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

// Before anything is sent: whether the ESC's parameters can be saved, shown
// with the ESC; kExitOk to go on.
int CheckBackupPossible(EngineRunner& runner, CliIo& io, const FlashOptions& flash) {
    const EngineState& st = runner.session().State();
    if (st.paramsLoaded) {
        PrintEscHeader(io.out, runner.Current());
    } else if (st.escLoaderOnly) {
        io.out << "The ESC holds only its loader; there are no parameters to save.\n";
    } else if (!flash.noBackup) {
        io.err << "quorvex-cli: The ESC answers polls but did not send a usable version and "
                  "parameter reply, so its parameters cannot be saved; nothing was sent (add "
                  "--no-backup to update it anyway, losing its parameters).\n";
        return kExitEscSilent;
    }
    return kExitOk;
}

// Starts the update; kExitOk when the image is on its way.
int StartUpdate(EngineRunner& runner, CliIo& io, const FlashOptions& flash,
                const std::vector<std::uint8_t>& image) {
    Session& session = runner.session();
    // The core asks before it updates without a backup, and after a confirmed
    // update whether to write the saved parameters back: the options answer.
    runner.host().SetAnswer(Question::UpdateWithoutBackup, flash.noBackup);
    runner.host().SetAnswer(Question::RestoreSettings, flash.restore);
    switch (session.BeginFirmwareUpdateImage(image)) {
    case CommandResult::Started:
        break;
    case CommandResult::BackupDeclined:
        io.err << "quorvex-cli: The parameters could not be saved before the update; nothing "
                  "was sent (add --no-backup to update without a backup).\n";
        return kExitFailure;
    case CommandResult::NotConnected:
        return kExitFailure;  // the engine's message was shown
    case CommandResult::NotNow:
        io.err << "quorvex-cli: " << session.RefusalText(session.LastRefusal().mode)
               << " Nothing was sent.\n";
        return kExitFailure;
    default:
        return kExitBadInput;  // the image was refused before anything was sent; the core said why
    }
    if (!session.LastBackupPath().empty())
        io.out << "Saved the ESC's parameters to " << session.LastBackupPath() << '\n';
    else if (session.State().paramsLoaded)
        io.out << "Updating without a backup of the parameters (--no-backup).\n";
    return kExitOk;
}

// What history names the backup at path by ("b3"), else the path itself.
std::string BackupRef(const std::string& path) {
    DocumentName name;
    if (!ParseDocumentName(Utf8FromPath(PathFromUtf8(path).filename()), name) || name.sequence == 0)
        return path;
    return "b" + std::to_string(name.sequence);
}

// Where the settings saved before the update lie, for a failure message.
std::string BackupNote(EngineRunner& runner) {
    const std::string& backup = runner.session().LastBackupPath();
    if (backup.empty()) return " No backup of the parameters was made for this update.";
    return " The parameters saved before it are in " + backup + ".";
}

// Shows the progress until the update ends; kExitOk when the ESC confirmed it.
int FollowUpdate(EngineRunner& runner, CliIo& io, std::size_t imageSize) {
    ProgressPrinter progress(io);
    const std::uint32_t blocks = static_cast<std::uint32_t>(imageSize / kImageBlockSize + 1);
    // From here on the outcome is explained in the command's own words.
    runner.host().SetQuiet(true);
    const Reported& reported = runner.reported();
    runner.RunUntil(
        [&] {
            if (reported.percent >= 0) progress.Show(std::to_string(reported.percent) + "%");
            return reported.updateEnd.has_value();
        },
        kUpdateBaseWaitMs + blocks * kUpdatePerBlockWaitMs);
    if (runner.Stopped()) return runner.StopCode();
    progress.End();
    switch (reported.updateEnd.value_or(UpdateOutcome::Running)) {
    case UpdateOutcome::Done:
        break;
    case UpdateOutcome::LinkLost:
        io.err << "quorvex-cli: The link box was unplugged during the firmware update; plug it in "
                  "again, keep the ESC powered and run flash again." << BackupNote(runner) << "\n";
        return kExitNoLinkBox;
    case UpdateOutcome::EscSilent:
    case UpdateOutcome::Running:  // the backstop allowance ran out
    default:
        io.err << "quorvex-cli: The ESC stopped answering during the firmware update and the "
                  "update was given up; keep it powered and run flash again." << BackupNote(runner)
               << "\n";
        return kExitEscSilent;
    }
    progress.Show("100%");
    progress.End();
    return kExitOk;
}

// What the ESC was before the update.
struct Before {
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> reply;
    bool loaderOnly = false;
};

// Waits for the read-back of settings written back and shows it.
int ShowWriteBack(EngineRunner& runner, CliIo& io, int writesBefore, const std::string& from) {
    if (!runner.WaitForWriteCheck(writesBefore, kReadBackWaitMs)) {
        if (runner.Stopped()) return runner.StopCode();
        const std::string kept = " The parameters written back are in " + from + ".";
        if (const int lost = ReportLinkLostBeforeReadBack(runner, kept); lost != kExitOk) return lost;
        io.err << "quorvex-cli: The ESC stopped answering before the parameters written back "
                  "could be read back; they are in " << from << ".\n";
        return kExitEscSilent;
    }
    const ParamSet restored = runner.Current();
    io.out << "Wrote the saved parameters back (from " << from << "); read back:\n";
    PrintParamTable(io.out, restored);
    return ReportWriteCheck(io, restored, runner.session().LastWriteCheck());
}

// After the image: the new firmware read, and saved parameters written back
// (--restore, --restore-from) or where they are.
int ReportAfterUpdate(EngineRunner& runner, CliIo& io, const FlashOptions& flash,
                      const Before& before) {
    Session& session = runner.session();
    const Reported& reported = runner.reported();
    io.out << "Image sent; waiting for the ESC to report its new firmware.\n";
    const int writesBefore = reported.writeChecks;
    if (!runner.WaitForParamRead(reported.paramReads, kNewVersionWaitMs)) {
        if (runner.Stopped()) return runner.StopCode();
        io.err << "quorvex-cli: The image was sent, but the ESC did not report its new firmware; "
                  "power it off and on, then run info.\n";
        return kExitEscSilent;
    }
    const ParamSet after = runner.Current();
    io.out << "The ESC now reports firmware " << after.escVersion << " (kind " << int(after.kind)
           << ", " << EscKindName(after.kind) << ").\n";
    if (!flash.restoreFrom.empty()) {
        if (const int lost = runner.ReportLinkLost(
                "after the update, before the saved parameters could be written back; they are in " +
                flash.restoreFrom + ": plug it in again and write them with quorvex-cli write --from " +
                flash.restoreFrom + ".");
            lost != kExitOk)
            return lost;
        runner.host().SetQuiet(false);  // a refusal is the core's to explain
        const CommandResult result = session.RestoreFromBackup(flash.restoreFrom);
        if (result == CommandResult::HistoryRefused) {
            ReportHistoryRefused(runner, io);
            return kExitFailure;
        }
        if (result != CommandResult::Started)
            return kExitBadInput;  // the core said why: unreadable, or of another kind
        return ShowWriteBack(runner, io, writesBefore, flash.restoreFrom);
    }
    // With --restore the engine writes them back as soon as the new firmware is read.
    if (runner.AnsweredYes(Question::RestoreSettings) && !session.RestoredBackupPath().empty())
        return ShowWriteBack(runner, io, writesBefore, session.RestoredBackupPath());
    const std::string& backup = session.LastBackupPath();
    if (before.loaderOnly) {
        const std::vector<StoredSet> unfinished = UnfinishedBackups(BackupFolder(), after.kind);
        if (unfinished.size() == 1) {
            io.out << "The ESC held only its loader before the update. The backup of an update "
                      "of this kind that did not complete is " << unfinished[0].path << " (saved "
                   << unfinished[0].time << "); to write it back: quorvex-cli write --from "
                   << unfinished[0].path << '\n';
        } else if (!unfinished.empty()) {
            io.out << "The ESC held only its loader before the update. Backups of updates of "
                      "this kind that did not complete:\n";
            for (const StoredSet& found : unfinished)
                io.out << "  " << found.time << "  " << found.path << '\n';
            io.out << "To write this ESC's own back, run the update again with --restore-from "
                      "FILE (only an ESC that holds just its loader proves to be a backup's).\n";
        } else {
            io.out << "The ESC held only its loader before the update, and no backup of an "
                      "update of this kind that did not complete was found; it holds the new "
                      "firmware's parameters.\n";
        }
        return kExitOk;
    }
    if (backup.empty()) return kExitOk;
    if (after.kind != before.kind) {
        io.out << "The ESC now reports another kind, so its saved parameters were not written "
                  "back; they are in " << backup << '\n';
        return kExitOk;
    }
    if (session.LastParamReply() == before.reply) {
        io.out << "The ESC kept its parameters through the update.\n";
        return kExitOk;
    }
    io.out << "The ESC's parameters changed with the update. To write the saved ones back: "
              "quorvex-cli write --from " << BackupRef(backup) << '\n';
    return kExitOk;
}

// Before anything is sent: whether the settings to be written back after the
// update may go into this ESC; kExitOk to go on.
int CheckRestoreProof(EngineRunner& runner, CliIo& io, const FlashOptions& flash) {
    Session& session = runner.session();
    const ConnectedEsc esc = session.Connected();
    if (!flash.restoreFrom.empty()) {
        if (esc.loaderOnly) return kExitOk;  // whatever its kind, it lost its own settings
        std::vector<HistoryItem> items = session.HistoryItems();
        if (std::none_of(items.begin(), items.end(),
                         [&](const HistoryItem& item) { return item.path == flash.restoreFrom; })) {
            // A backup kept elsewhere: judged by what it records itself; a
            // document of the user's own is written as it is.
            StoredSet backup;
            std::string error;
            ReadStoredSet(flash.restoreFrom, backup, error);
            if (!backup.isHistory && !backup.completed) return kExitOk;
            HistoryItem item;
            item.path = flash.restoreFrom;
            item.ref = "b?";
            item.kind = backup.kind;
            item.time = backup.time;
            item.updateBackup = !backup.isHistory;
            item.recordsAfter = backup.recordsAfter;
            item.reply = backup.reply;
            item.after = backup.after;
            item.afterVersion = backup.afterVersion;
            item.version = backup.version;
            item.command = WriteCommandNamed(backup.command);
            item.commandName = backup.command;
            item.sent = backup.sent;
            item.beforeKept = backup.beforeKept;
            items.push_back(item);
        }
        const WriteBackProof proof = ProveWriteBack(items, flash.restoreFrom, esc);
        return ReportUnproven(io, proof, flash.force) ? kExitFailure : kExitOk;
    }
    if (!flash.restore || !esc.loaderOnly) return kExitOk;
    // The kind of an ESC that holds only its loader shows after the update:
    // every unfinished backup may be its own.
    std::vector<StoredSet> unfinished;
    for (int kind = 1; kind <= 255; ++kind) {
        for (StoredSet& backup : UnfinishedBackups(BackupFolder(), static_cast<std::uint8_t>(kind)))
            unfinished.push_back(std::move(backup));
    }
    if (unfinished.size() < 2) return kExitOk;
    io.err << "quorvex-cli: The ESC holds only its loader, and " << unfinished.size()
           << " backups of updates that did not complete may be its own:\n";
    for (const StoredSet& backup : unfinished) {
        io.err << "  " << backup.time << "  kind " << int(backup.kind) << "  " << backup.path << '\n';
        const ParamSet set = DecodeParamSet(session.Texts(), backup.kind, backup.reply, session.GearingMax());
        std::string values;
        for (const ParamValue& v : set.values) values += (values.empty() ? "" : ", ") + v.label + " " + v.text;
        if (!values.empty()) io.err << "    " << values << '\n';
    }
    io.err << "quorvex-cli: Name this ESC's own with --restore-from FILE; nothing was sent.\n";
    return kExitBadInput;
}

}  // namespace

int CmdFlash(const RunnerOptions& options, CliIo& io, const FlashOptions& flash) {
    const std::string& image = flash.image;
    // Read once: the size, the time allowances and the bytes sent all come
    // from this read, even when the file changes afterwards.
    std::vector<std::uint8_t> bytes;
    const ImageRead read = ReadImageFile(image, bytes);
    if (read == ImageRead::Unreadable) {
        io.err << "quorvex-cli: Cannot read the image " << image << ".\n";
        return kExitBadInput;
    }
    // Refused before the box is opened, as a file that is no image is.
    if (read == ImageRead::Empty || read == ImageRead::TooLarge) {
        io.err << "quorvex-cli: The image " << image
               << (read == ImageRead::Empty ? " is empty" : " is larger than 65,535 bytes, the most an update carries")
               << "; nothing was sent.\n";
        return kExitBadInput;
    }
    if (options.simulateKind) ApplyImageFileFaults(SimFaultEffectsOf(options.simFaults), image);
    if (!flash.restoreFrom.empty()) {
        StoredSet backup;
        std::string error;
        if (flash.restore) {
            io.err << "quorvex-cli: Give --restore or --restore-from, not both.\n";
            return kExitBadInput;
        }
        if (!ReadStoredSet(flash.restoreFrom, backup, error)) {
            io.err << "quorvex-cli: " << error << " Nothing was sent.\n";
            return kExitBadInput;
        }
        // A document the rule of every write refuses is refused before the
        // update, not after it; the ESC's own values are checked once read.
        LanguageFile texts;
        LoadTexts(options, texts);
        std::vector<std::uint8_t> written;
        const ParamSet defaults = DefaultSet(texts, backup.kind);
        if (!WholeDocumentBytes(backup.document, defaults, defaults.gearingMax, written, error)) {
            io.err << "quorvex-cli: " << flash.restoreFrom << ": " << error << " Nothing was sent.\n";
            return kExitBadInput;
        }
    }
    const ImageVerdict look = LookAtImage(bytes);
    if (look.look != ImageLook::Firmware && !flash.anyImage) {
        io.err << "quorvex-cli: " << image << " is no firmware image: " << ImageLookReason(look)
               << ". Nothing was sent (add --any-image to send it anyway).\n";
        return kExitBadInput;
    }
    if (!flash.yes && !Confirmed(io, image, bytes)) {
        if (StopSignal() != 0) {
            io.err << "quorvex-cli: Stopped before the update was confirmed; nothing was sent.\n";
            return 128 + StopSignal();
        }
        io.err << "quorvex-cli: The firmware update was not confirmed, so nothing was sent (add "
                  "--yes to skip the question).\n";
        return kExitNotConfirmed;
    }

    EngineRunner runner(options, io.err);
    int code = runner.Connect(false);
    if (code == kExitOk)
        code = runner.ReportLinkLost(
            "after the ESC was read, before the update began, so nothing was sent and the ESC "
            "keeps its firmware; plug it in again and run flash again.");
    if (code == kExitOk) code = CheckBackupPossible(runner, io, flash);
    if (code == kExitOk) code = CheckRestoreProof(runner, io, flash);
    if (code != kExitOk) return code;
    Before before;
    before.kind = runner.session().State().kind;
    before.reply = runner.session().LastParamReply();
    before.loaderOnly = runner.session().State().escLoaderOnly;
    code = StartUpdate(runner, io, flash, bytes);
    if (code == kExitOk) {
        io.out << "Sending " << bytes.size() << " bytes of " << image << " (SHA-256 " << Sha256Hex(bytes)
               << ")\n";
        code = FollowUpdate(runner, io, bytes.size());
    }
    if (code != kExitOk) return code;
    return ReportAfterUpdate(runner, io, flash, before);
}

}  // namespace quorvex::cli
