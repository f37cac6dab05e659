// The subcommands of quorvex-cli.  Each returns its exit code (exit_codes.h)
// and writes results to io.out, errors (one sentence each) to io.err.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/engine_runner.h"
#include "protocol/write_back_proof.h"

namespace quorvex::cli {

struct CliIo {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    bool outIsTerminal = false;  // progress bar rather than percentage lines
};

int CmdList(const RunnerOptions& options, CliIo& io);
int CmdUdevRule(CliIo& io);
int CmdInfo(const RunnerOptions& options, CliIo& io);
// Connects, reads the ESC and writes a report for support to path; kExitOk
// once it is written, whatever was found.
int CmdReport(const RunnerOptions& options, CliIo& io, const std::string& path);
int CmdRead(const RunnerOptions& options, CliIo& io, bool json);
// NAME=VALUE assignments, or a JSON document (fromFile not empty).
int CmdWrite(const RunnerOptions& options, CliIo& io, const std::vector<std::string>& assignments,
             const std::string& fromFile);
int CmdRestore(const RunnerOptions& options, CliIo& io);
int CmdExport(const RunnerOptions& options, CliIo& io, const std::string& path);
int CmdImport(const RunnerOptions& options, CliIo& io, const std::string& path, bool send);
struct FlashOptions {
    std::string image;
    bool yes = false;        // no confirmation question
    bool restore = false;    // write the saved parameters back after the update
    std::string restoreFrom; // ... those of this backup instead
    bool noBackup = false;   // update even when the parameters cannot be saved
    bool force = false;      // --restore-from although the ESC cannot be proven to be the backup's
    bool anyImage = false;   // send a file that looks like no firmware image (an archive, a text...)
};
int CmdFlash(const RunnerOptions& options, CliIo& io, const FlashOptions& flash);
// The history of writes and the update backups, newest first.
int CmdHistory(const RunnerOptions& options, CliIo& io, bool json);
// Writes back the entry kept before the newest write, when it is of the
// connected ESC's kind.
int CmdUndo(const RunnerOptions& options, CliIo& io, bool force = false);
// write --from N: the entry (or backup) ref names, at path, written back when
// the connected ESC is proven to be its (write_back_proof.h), or with force.
int CmdWriteEntry(const RunnerOptions& options, CliIo& io, const std::string& ref,
                  const std::string& path, bool force);
// Explains a write-back proof's refusal; true when nothing is to be sent.
bool ReportUnproven(CliIo& io, const WriteBackProof& proof, bool force);
// Each kind's parameters with names, values and ranges; without kind those
// of the connected ESC with its current values.
int CmdParams(const RunnerOptions& options, CliIo& io, const std::string& kind);
// The parameters that differ between two sides (esc, a document, a .cfg
// file, a history entry or a saved name): 0 none, 1 some, 2 and up failures.
int CmdDiff(const RunnerOptions& options, CliIo& io, const std::string& a, const std::string& b);
// The path a history entry reference names: a number (1 the newest) from
// `history`; "" when ref is none.
std::string HistoryReferencePath(const std::string& ref);
// The texts of the run's language file and language, without a session.
void LoadTexts(const RunnerOptions& options, LanguageFile& texts);
// The kind's default set, decoded with texts (empty values for a kind
// without defaults).
ParamSet DefaultSet(const LanguageFile& texts, std::uint8_t kind);
// The reason a write that could not keep the ESC's set was refused.
void ReportHistoryRefused(EngineRunner& runner, CliIo& io);

// --- Named sets, and a set written to ESC after ESC.
struct EachOptions {
    bool each = false;  // ESC after ESC, each written and checked
    int count = 0;      // end after this many ESCs; 0: at a stop request
};
// Reads the ESC and saves its set as name (force: replacing one of that name).
int CmdSave(const RunnerOptions& options, CliIo& io, const std::string& name, bool force);
// The saved sets with kind and time; namesOnly: their names alone, one a line.
int CmdSets(CliIo& io, bool namesOnly);
int CmdDelete(CliIo& io, const std::string& name);
// Writes set name to the connected ESC (of its kind only) and checks the
// read-back; with each.each to ESC after ESC.
int CmdApply(const RunnerOptions& options, CliIo& io, const std::string& name, const EachOptions& each);
// write --from FILE --each.
int CmdWriteEach(const RunnerOptions& options, CliIo& io, const std::vector<std::string>& assignments,
                 const std::string& fromFile, const EachOptions& each);

// --- Shared by the commands.

// Aligned table of the parameters ("label  value  [key]").
void PrintParamTable(std::ostream& out, const ParamSet& snapshot);
// "ESC kind 3 (turbo car), firmware V1.05_120309; link box V2.01_ 5039".
void PrintEscHeader(std::ostream& out, const ParamSet& snapshot);
// Before a write: kExitNoLinkBox, said so, when the link box went after the
// ESC was read (nothing is sent then), else kExitOk.
int ReportLinkLostBeforeWrite(EngineRunner& runner);
// After a read-back that did not come: kExitNoLinkBox, said so with note
// (where the settings are, "" for none), when the link box went meanwhile.
int ReportLinkLostBeforeReadBack(EngineRunner& runner, const std::string& note = "");
// Sends set (or, without one, Restore Default Data), waits for the
// read-back, prints it and reports every byte not stored as sent.
// command names the write in the history of writes.
int SendAndVerify(EngineRunner& runner, CliIo& io, const ParamSet* set,
                  WriteCommand command = WriteCommand::Write);
// Prints every parameter byte that the read-back after a write did not keep
// as sent; kExitMismatch when there is one, else kExitOk.
int ReportWriteCheck(CliIo& io, const ParamSet& after, const WriteCheck& check);

}  // namespace quorvex::cli
