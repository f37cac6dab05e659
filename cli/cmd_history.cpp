// history and undo: the ESC's sets kept before each write, and the update
// backups beside them; undo writes back the set kept before the newest write
// to an ESC of the connected kind.
#include <algorithm>
#include <string>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "files/document_write.h"
#include "files/settings_history.h"
#include "files/update_backup.h"

namespace quorvex::cli {
namespace {

// 20 settle ticks of 30 ms, the 1,000 ms pause and the read itself, with room.
constexpr std::uint32_t kReadBackWaitMs = 6000;

std::string Described(const HistoryItem& item) {
    if (!item.updateBackup) return "before " + (item.command.empty() ? std::string("a write") : item.command);
    return item.completed ? "update backup" : "update backup (update not completed)";
}

std::string Padded(std::string s, std::size_t width) {
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

}  // namespace

std::string HistoryReferencePath(const std::string& ref) {
    return HistoryEntryPath(ListUserHistory(), ref);
}

int CmdHistory(CliIo& io) {
    const std::vector<HistoryItem> items = ListUserHistory();
    if (items.empty()) {
        const std::string folder = HistoryFolder();
        io.out << "No settings kept yet" << (folder.empty() ? std::string() : " (in " + folder + ")")
               << ": each write keeps the ESC's settings before it.\n";
        return kExitOk;
    }
    std::size_t width = 0;
    for (const HistoryItem& item : items) width = std::max(width, Described(item).size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HistoryItem& item = items[i];
        const std::string number = std::to_string(i + 1);
        io.out << std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') << number << "  " << Padded(item.time, 19) << "  " << Padded(Described(item), width)
               << "  kind " << int(item.kind) << " (" << EscKindName(item.kind) << ")  " << item.path
               << '\n';
    }
    io.out << "write --from N writes entry N back; undo writes back the newest of the connected "
              "ESC's kind.\n";
    return kExitOk;
}

int CmdUndo(const RunnerOptions& options, CliIo& io) {
    const std::vector<HistoryItem> items = ListUserHistory();
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet current = runner.Current();
    const HistoryItem* entry = nullptr;
    for (const HistoryItem& item : items) {
        if (item.updateBackup || item.kind != current.kind) continue;
        entry = &item;
        break;
    }
    PrintEscHeader(io.out, current);
    if (entry == nullptr) {
        io.err << "quorvex-cli: Nothing to undo: no write to an ESC of kind " << int(current.kind)
               << " (" << EscKindName(current.kind)
               << ") was kept; history lists what was kept. Nothing was sent.\n";
        return kExitFailure;
    }
    // What the entry writes, by the rule of every document write; one that
    // cannot be taken is refused below with the core's reason.
    UpdateBackup kept;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (ReadUpdateBackup(entry->path, kept, error) &&
        WholeDocumentBytes(kept.document, current, current.gearingMax, bytes, error) &&
        bytes == current.reply) {
        io.out << "The ESC already holds the settings kept before the newest write (" << entry->path
               << "); nothing was sent.\n";
        return kExitOk;
    }
    io.out << "Writing back the settings kept " << Described(*entry) << " at " << entry->time
           << " (" << entry->path << ").\n";
    Session& session = runner.session();
    const int before = runner.reported().writeChecks;
    const CommandResult result = session.RestoreFromBackup(entry->path, "undo");
    if (result == CommandResult::HistoryRefused) {
        ReportHistoryRefused(runner, io);
        return kExitFailure;
    }
    if (result != CommandResult::Started) return kExitFailure;  // the core said why
    if (!runner.WaitForWriteCheck(before, kReadBackWaitMs)) {
        io.err << "quorvex-cli: The ESC stopped answering before the settings written back could "
                  "be read back; they are in " << entry->path << ".\n";
        return session.State().linkReady ? kExitEscSilent : kExitNoLinkBox;
    }
    const ParamSet after = runner.Current();
    io.out << "Read back:\n";
    PrintParamTable(io.out, after);
    return ReportWriteCheck(io, after, session.LastWriteCheck());
}

}  // namespace quorvex::cli
