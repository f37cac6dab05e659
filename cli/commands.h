// The subcommands of quorvex-cli.  Each returns its exit code (exit_codes.h)
// and writes results to io.out, errors (one sentence each) to io.err.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/engine_runner.h"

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
};
int CmdFlash(const RunnerOptions& options, CliIo& io, const FlashOptions& flash);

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
// Sends set (or, without one, Restore Default Data), waits for the
// read-back, prints it and reports every byte not stored as sent.
int SendAndVerify(EngineRunner& runner, CliIo& io, const ParamSet* set);
// Prints every parameter byte that the read-back after a write did not keep
// as sent; kExitMismatch when there is one, else kExitOk.
int ReportWriteCheck(CliIo& io, const ParamSet& after, const WriteCheck& check);

}  // namespace quorvex::cli
