// history and undo: the ESC's sets kept before each write, and the update
// backups beside them; undo writes back the set kept before the newest write
// to an ESC of the connected kind, once the ESC is proven to be that write's.
#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "files/document_write.h"
#include "files/settings_history.h"
#include "files/write_command.h"
#include "i18n/language_file.h"
#include "protocol/write_back_proof.h"

namespace quorvex::cli {
namespace {

// 20 settle ticks of 30 ms, the 1,000 ms pause and the read itself, with room.
constexpr std::uint32_t kReadBackWaitMs = 6000;

// What the entry was kept before, in the language of texts.
std::string Described(const HistoryItem& item, const LanguageFile& texts) {
    // Tested first, so an entry that could not be read is described by its problem alone and none
    // of its other fields are used.
    if (!item.readable) return "cannot be read: " + item.problem;
    if (item.updateBackup) {
        // The notes follow in a fixed order: a completed backup that was written back and records
        // no set after it reads "update backup, written back, older format".
        std::string text = item.completed ? "update backup" : "update backup (update not completed)";
        if (item.writtenBack) text += ", written back";
        if (!item.recordsAfter) text += ", older format";
        return text;
    }
    std::string command = WriteCommandLabel(texts, item.command, item.commandName);
    // Without a label the text would end in a bare "before "; with the fallback it reads "before a
    // write".
    if (command.empty()) command = "a write";
    if (!item.beforeKept) return "write not kept: " + command;
    std::string text = "before " + command;
    // The format is tested before the set itself: only an entry whose format records the set after
    // the write can be called "not read back", so at most one of the two notes appears.
    if (!item.recordsAfter) text += ", older format";
    else if (!item.after) text += ", not read back";
    return text;
}

// The columns s takes on a terminal: Chinese characters take two.
std::size_t Columns(const std::string& s) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length of the UTF-8 sequence, 0xE4 for example 3 bytes. ASCII
        // and a stray continuation byte (0x80 to 0xBF) count as 1, so the loop always moves on.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask drops the length bits of the lead byte; for 3 bytes it is 0x7F >> 3 = 0x0F. The
        // bytes E4 B8 AD give 0x04, then 0x138, then 0x4E2D, which lies in the first wide range
        // and takes two columns.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        // The test against s.size() keeps a sequence cut off at the end of the string from being
        // read past it; i then steps beyond the size and the outer loop ends.
        for (std::size_t k = 1; k < length && i + k < s.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        const bool wide = (code >= 0x2E80 && code < 0xA4D0) || (code >= 0xAC00 && code < 0xD7A4) ||
                          (code >= 0xF900 && code < 0xFB00) || (code >= 0xFE30 && code < 0xFE50) ||
                          (code >= 0xFF00 && code < 0xFF61) || (code >= 0xFFE0 && code < 0xFFE7);
        columns += wide ? 2 : 1;
        i += length;
    }
    return columns;
}

std::string Padded(std::string s, std::size_t width) {
    const std::size_t columns = Columns(s);
    // Two Chinese characters are 6 bytes but 4 columns, so a width of 10 adds 6 spaces. The
    // comparison guards the unsigned subtraction, which would wrap for text wider than the column.
    if (columns < width) s.append(width - columns, ' ');
    return s;
}

// The list for programs: each write by its stable name, never translated.
void PrintJson(CliIo& io, const std::vector<HistoryItem>& items) {
    // Made an array at once, so that an empty history is written as [] and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const HistoryItem& item : items) {
        nlohmann::json row;
        row["ref"] = item.ref;
        row["time"] = item.time;
        row["command"] = item.command == WriteCommand::Unknown ? item.commandName
                                                                : std::string(WriteCommandName(item.command));
        row["entry"] = item.updateBackup ? "update-backup" : item.beforeKept ? "before-write" : "write-not-kept";
        row["kind"] = item.kind;
        row["readable"] = item.readable;
        // The key exists only in rows whose "readable" is false, so a reader of the list must test
        // that first.
        if (!item.readable) row["problem"] = item.problem;
        row["path"] = item.path;
        list.push_back(std::move(row));
    }
    // Paths and problems may hold bytes that are not UTF-8; they are replaced, never thrown on.
    io.out << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace

std::string HistoryReferencePath(const std::string& ref) {
    return HistoryEntryPath(ListUserHistory(), ref);
}

// Turns a proof into go or stop: true means the refusal has been printed and the caller must send
// nothing. AlreadyHeld also returns false, so CmdUndo and CmdWriteEntry test for it themselves
// before they write.
bool ReportUnproven(CliIo& io, const WriteBackProof& proof, bool force) {
    using Verdict = WriteBackProof::Verdict;
    if (proof.verdict == Verdict::Proven || proof.verdict == Verdict::AlreadyHeld) return false;
    // Force overrides an Unproven verdict and no other: an Impossible one is refused with or
    // without it. The reason is printed even when the write goes ahead.
    if (proof.verdict == Verdict::Unproven && force) {
        io.err << "quorvex-cli: Writing with --force although: " << proof.reason << '\n';
        return false;
    }
    io.err << "quorvex-cli: " << proof.reason << '\n';
    io.err << "quorvex-cli: Nothing was sent";
    if (!proof.matching.empty())
        io.err << "; name this ESC's own entry with write --from N --force.\n";
    else
        io.err << (proof.verdict == Verdict::Unproven ? "; --force writes it all the same." : ".") << '\n';
    return true;
}

int CmdHistory(const RunnerOptions& options, CliIo& io, bool json) {
    const std::vector<HistoryItem> items = ListUserHistory();
    // Answered before the test for an empty list, so that a program gets JSON and not the sentence
    // meant for people.
    if (json) {
        PrintJson(io, items);
        return kExitOk;
    }
    if (items.empty()) {
        const std::string folder = HistoryFolder();
        io.out << "No settings kept yet" << (folder.empty() ? std::string() : " (in " + folder + ")")
               << ": each write keeps the ESC's settings before it.\n";
        return kExitOk;
    }
    LanguageFile texts;
    LoadTexts(options, texts);
    // The first pass over the items measures and the second prints. refWidth ends at least as
    // large as the longest ref, so the subtraction that right-aligns the refs cannot wrap.
    std::size_t width = 0, refWidth = 3;
    for (const HistoryItem& item : items) {
        width = std::max(width, Columns(Described(item, texts)));
        refWidth = std::max(refWidth, item.ref.size());
    }
    for (const HistoryItem& item : items) {
        io.out << std::string(refWidth - item.ref.size(), ' ') << item.ref << "  "
               << Padded(item.time.empty() ? "(time unknown)" : item.time, 19) << "  "
               << Padded(Described(item, texts), width) << "  kind " << int(item.kind) << " ("
               << EscKindName(item.kind) << ")  " << item.path << '\n';
    }
    io.out << "Times are local. write --from N writes entry N back (bN a backup); undo writes back "
              "the newest of the connected ESC's kind. Both only into the ESC that holds the set "
              "the newest entry recorded after its write.\n";
    return kExitOk;
}

int CmdUndo(const RunnerOptions& options, CliIo& io, bool force) {
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet current = runner.Current();
    Session& session = runner.session();
    PrintEscHeader(io.out, current);
    if (const int lost = ReportLinkLostBeforeWrite(runner); lost != kExitOk) return lost;
    const WriteBackProof proof = session.ProveUndoNow();
    if (ReportUnproven(io, proof, force)) return kExitFailure;
    if (proof.verdict == WriteBackProof::Verdict::AlreadyHeld) {
        io.out << "The ESC already holds the settings kept before the newest write (" << proof.entry.path
               << "); nothing was sent.\n";
        return kExitOk;
    }
    const HistoryItem& entry = proof.entry;
    io.out << "Writing back the settings kept " << Described(entry, session.Texts()) << " at " << entry.time << " ("
           << entry.path << ").\n";
    // Read before the write starts, so that WaitForWriteCheck can tell this write's check from
    // earlier ones.
    const int before = runner.reported().writeChecks;
    // The proof's refusals were explained above; a file the document rule
    // refuses is the core's to explain.
    const CommandResult result = session.UndoNewest(force);
    if (result == CommandResult::HistoryRefused) {
        ReportHistoryRefused(runner, io);
        return kExitFailure;
    }
    if (result != CommandResult::Started) return kExitFailure;
    // The causes of a failed wait are told apart in order: a stop by the user, a lost link, and
    // only then a silent ESC, each with its own exit code.
    if (!runner.WaitForWriteCheck(before, kReadBackWaitMs)) {
        if (runner.Stopped()) return runner.StopCode();
        // The note starts with a space because it is appended directly to a finished sentence.
        const std::string kept = " The settings written back are in " + entry.path + ".";
        if (const int lost = ReportLinkLostBeforeReadBack(runner, kept); lost != kExitOk) return lost;
        io.err << "quorvex-cli: The ESC stopped answering before the settings written back could "
                  "be read back; they are in " << entry.path << ".\n";
        return kExitEscSilent;
    }
    const ParamSet after = runner.Current();
    io.out << "Read back:\n";
    PrintParamTable(io.out, after);
    return ReportWriteCheck(io, after, session.LastWriteCheck());
}

// The path decides what is proven and written; ref is only the name the entry goes by in the
// messages about a failed read-back.
int CmdWriteEntry(const RunnerOptions& options, CliIo& io, const std::string& ref,
                  const std::string& path, bool force) {
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    Session& session = runner.session();
    PrintEscHeader(io.out, runner.Current());
    if (const int lost = ReportLinkLostBeforeWrite(runner); lost != kExitOk) return lost;
    const WriteBackProof proof = session.ProveWriteBackNow(path);
    // An Impossible verdict counts as bad input, since this entry cannot go into this ESC even
    // with force; other refusals are plain failures.
    if (ReportUnproven(io, proof, force))
        return proof.verdict == WriteBackProof::Verdict::Impossible ? kExitBadInput : kExitFailure;
    if (proof.verdict == WriteBackProof::Verdict::AlreadyHeld) {
        io.out << "The ESC already holds the settings of " << EntryLine(proof.entry) << ", " << path
               << "; nothing was sent.\n";
        return kExitOk;
    }
    io.out << "Writing back " << EntryLine(proof.entry) << ", " << path << ".\n";
    // The core may ask this question while it restores the entry, so the answer must be set before
    // RestoreHistoryEntry. CmdUndo hands force to UndoNewest as an argument instead.
    runner.host().SetAnswer(Question::WriteBackUnproven, force);
    const int before = runner.reported().writeChecks;
    const CommandResult result = session.RestoreHistoryEntry(path);
    if (result == CommandResult::HistoryRefused) {
        ReportHistoryRefused(runner, io);
        return kExitFailure;
    }
    if (result != CommandResult::Started) return kExitFailure;
    if (!runner.WaitForWriteCheck(before, kReadBackWaitMs)) {
        if (runner.Stopped()) return runner.StopCode();
        const std::string kept = " " + ref + " still names the same entry.";
        if (const int lost = ReportLinkLostBeforeReadBack(runner, kept); lost != kExitOk) return lost;
        io.err << "quorvex-cli: The ESC stopped answering before the settings written back could "
                  "be read back, so what it stored is unknown; write --from " << ref
               << " still names the same entry.\n";
        return kExitEscSilent;
    }
    const ParamSet after = runner.Current();
    io.out << "Read back:\n";
    PrintParamTable(io.out, after);
    return ReportWriteCheck(io, after, session.LastWriteCheck());
}

}  // namespace quorvex::cli
