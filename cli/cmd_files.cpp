// export and import: the window's 15-byte parameter file.  Export runs the
// window's Export Data; import applies the file to the parameters read.
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "base/bounded_read.h"
#include "files/param_file.h"

namespace quorvex::cli {

int CmdExport(const RunnerOptions& options, CliIo& io, const std::string& path) {
    // An empty result means that the path names no file; testing it first refuses such a path
    // before any runner exists.
    if (ExportFileName(path).empty()) {
        io.err << "quorvex-cli: " << path << " names a folder, not a file.\n";
        return kExitBadInput;
    }
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    std::string error;
    // The file is saved under the name ExportFileName returns, not under path as typed, so the
    // success message below repeats that same call.
    if (!runner.session().ExportParamsTo(ExportFileName(path), ParamFileOf(runner.Current()), error)) {
        io.err << "quorvex-cli: The parameter file could not be saved: " << error << '\n';
        return kExitFailure;
    }
    io.out << "Saved the parameters to " << ExportFileName(path) << ".\n";
    return kExitOk;
}

// Applies the file to a copy of the parameters just read, prints what differs, then refuses,
// previews or sends. Each early return comes before SendAndVerify, the only step here that writes
// the imported set.
int CmdImport(const RunnerOptions& options, CliIo& io, const std::string& path, bool send) {
    // Checked before the box is touched; the window's import applies the same rules.
    ParamFile file{};
    switch (ReadParamFile(path, file)) {
        case ParamFileRead::Ok: break;
        case ParamFileRead::CannotOpen: {
            std::string ignored;
            // ReadParamFile gives only a status, so the file is read again just to learn the
            // reason. The content is discarded, and an empty reason is left out of the message.
            const FileReadResult why = ReadRegularFile(path, sizeof(ParamFile), ignored);
            io.err << "quorvex-cli: Cannot read " << path
                   << (why.reason.empty() ? std::string() : ": " + why.reason) << ".\n";
            return kExitBadInput;
        }
        case ParamFileRead::WrongSize:
            io.err << "quorvex-cli: " << path
                   << " is not a parameter file: it must hold exactly 15 bytes.\n";
            return kExitBadInput;
    }
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet before = runner.Current();
    // Starting from a copy keeps both value lists in the same order, which the loop below relies
    // on when it pairs them by index.
    ParamSet after = before;
    ApplyParamFile(file, after);

    PrintEscHeader(io.out, before);
    int changed = 0;
    for (std::size_t i = 0; i < before.values.size(); ++i) {
        const ParamValue& b = before.values[i];
        const ParamValue& a = after.values[i];
        // Positions are compared, not texts; a negative index means that no item is selected and
        // is shown as (none).
        if (b.index == a.index) continue;
        ++changed;
        io.out << "  " << b.label << ": " << (b.index < 0 ? "(none)" : b.text) << " → "
               << (a.index < 0 ? "(none)" : a.text) << '\n';
    }
    // A position the file does not hold (0xFF, or beyond a list) leaves its
    // list empty, and an empty list would be sent as the kind's default.
    const auto items = [&after](ParamId list) {
        for (const ParamValue& v : after.values)
            if (v.spec->form == ParamForm::List && v.spec->id == list) return static_cast<int>(v.items.size());
        return 0;
    };
    // This only supplies the explanation for the message; the refusal itself rests on the negative
    // indexes found in the loop below.
    const std::vector<EmptiedList> emptied =
        ListsLeftEmpty(AppliedPositions(file, after.kind, after.replyLength), items);
    std::string unset;
    for (const ParamValue& v : after.values) {
        if (v.spec->form != ParamForm::List || v.index >= 0) continue;
        unset += (unset.empty() ? "" : ", ") + v.key;
        for (const EmptiedList& e : emptied) {
            if (e.list != v.spec->id) continue;
            // Positions count from 0 but are shown from 1: position 6 in a list of 5 items reads
            // "the file gives item 7; the list has 5".
            unset += e.position < 0 ? std::string(" (the file gives none)")
                                    : " (the file gives item " + std::to_string(e.position + 1) +
                                          "; the list has " + std::to_string(e.items) + ")";
        }
    }
    // Tested before the change count and the send flag, so a preview fails on such a file too, as
    // does a list that was already empty before the import and stays so.
    if (!unset.empty()) {
        io.err << "quorvex-cli: " << path << " holds no value this ESC accepts for " << unset
               << "; nothing was sent.\n";
        return kExitBadInput;
    }
    // With nothing changed, even --send writes nothing and the command still succeeds.
    if (changed == 0) {
        io.out << "No parameter would change; nothing was sent.\n";
        return kExitOk;
    }
    if (!send) {
        io.out << changed << (changed == 1 ? " parameter would" : " parameters would")
               << " change; nothing was sent (add --send to write "
               << (changed == 1 ? "it" : "them") << " to the ESC).\n";
        return kExitOk;
    }
    return SendAndVerify(runner, io, &after, WriteCommand::ImportSend);
}

}  // namespace quorvex::cli
