/*
 * Turns the arguments of quorvex-cli into one command run and an exit code. RunCli builds the
 * CLI11 parser, and the Add functions bind its options to fields of one shared Request. During the
 * parse, the chosen command's callback only notes what the command needs and stores a function in
 * Request; RunRequest then checks the options together, finds the language file and calls that
 * function. The write command must exist before the named-set commands extend it, and Request must
 * stay alive from the binding of the options until the stored function has returned.
 */
#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/file_path.h"
#include "backend/backend.h"
#include "backend/sim_faults.h"
#include "cli/engine_runner.h"
#include "cli/exit_codes.h"
#include "cli/sim_state.h"
#include "cli/platform_texts.h"
#include "files/data_location.h"

namespace quorvex::cli {
namespace {

// The stops are named as the platform names them (signals, or the console's keys).
std::string ExitCodesHelp() {
    // 130 and 143 are 128 plus the signal number, 2 and 15, which are also the numbers
    // StopRequestName is asked for.
    return "Exit codes: 0 success, 1 other failure, 2 bad input, 3 no usable link box, 4 no ESC "
           "answering, 5 the ESC fell silent during the operation, 6 the ESC did not store what was "
           "sent, 7 firmware update not confirmed, 130 and 143 stopped by " +
           StopRequestName(2) + " and " + StopRequestName(15) + ".";
}

// Without --language-file: the working directory's language.ini, else the
// user's copy of the installed one, with the installed one behind it.
void FindLanguageFile(RunnerOptions& options) {
    const DataLocation location = ResolveDataLocation(CurrentDataFolders());
    // Returning here leaves options.languageFile as it was, and CheckLanguageFile then tests that
    // path.
    if (!location.installed) return;  // language.ini in the working directory, as ever
    options.languageFile = location.languageFolder + "/language.ini";
    options.fallbackLanguageFile = location.fallbackLanguageFile;
}

// The language file must exist; the engine looks for "language.ini" in its folder.
bool CheckLanguageFile(const std::string& path, CliIo& io) {
    // The error_code form does not throw, so a path that cannot be examined is reported just like
    // a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(PathFromUtf8(path), ec)) {
        io.err << "quorvex-cli: The language file " << path
               << " does not exist; run in the folder that holds language.ini or name it with "
                  "--language-file.\n";
        return false;
    }
    // The comparison is exact, so Language.ini is refused. It comes after the existence test, so a
    // missing file with a wrong name gets the first message.
    if (PathFromUtf8(path).filename() != "language.ini") {
        io.err << "quorvex-cli: The language file must be named language.ini, not "
               << Utf8FromPath(PathFromUtf8(path).filename()) << ".\n";
        return false;
    }
    return true;
}

// What the command line asked for: the options, the chosen command's values
// and the command itself, ready to run.
struct Request {
    // One instance serves every command. Fields such as file, json and force are bound by several
    // commands, which works because exactly one subcommand is accepted per run and only its
    // options are written.
    RunnerOptions options;
    std::string simulateKind;
    // The parser owns both options. They are null until AddGlobalOptions sets them, and after the
    // parse they convert to true when the user gave the option.
    CLI::Option* simulate = nullptr;
    CLI::Option* languageFile = nullptr;
    std::string lang;
    std::string simStatePath;
    // Empty until the chosen command's callback fills it; RunRequest calls it after its checks.
    std::function<int()> run;
    // When true, RunRequest refuses to start the command without a usable language file. Commands
    // that can do without one clear it in their callback.
    bool needsLanguage = true;
    // Its texts are shown when the file is there; English ones otherwise.
    bool languageOptional = false;
    // When true, a build without hidapi refuses the command unless --simulate is given. It does
    // not test whether a box is attached.
    bool needsLink = true;
    // Values of the commands.
    bool json = false;
    std::vector<std::string> assignments;
    std::string from;
    std::string file;
    bool send = false;
    FlashOptions flash;
    // Named sets and ESC after ESC.
    std::string setName;
    // Shared by save, undo and write with a different meaning in each: replace a set, or write
    // back to an ESC that cannot be proven to be the right one. The flash command has its own flag
    // in flash.force.
    bool force = false;
    bool namesOnly = false;
    EachOptions each;
    // Values of the history, undo, params and diff commands.
    std::string kind;
    std::string sideA, sideB;
};

void AddGlobalOptions(CLI::App& app, Request& r) {
    r.simulate = app.add_option("--simulate", r.simulateKind,
                                "Use the simulated link box with an ESC of kind KIND (1..5; "
                                "any other kind up to 255 simulates an ESC this tool does not "
                                "know, with 11 parameter bytes it can read but not write); "
                                "it runs in virtual time and keeps nothing between runs "
                                "unless --sim-state names a file")
                     ->option_text("KIND")
                     ->check([](const std::string& kind) {
                         // CLI11 takes an empty string as accepted and any other as the error
                         // text. RunRequest relies on this check when it converts the kind again
                         // without testing the result.
                         return SimulatedKind(kind) ? std::string()
                                                    : "needs an ESC kind from 1 to 255, not " + kind;
                     });
    app.add_option("--lang", r.lang, "Texts in English (en) or Chinese (zh) for this run; "
                                     "default: lang_sel of the language file")
        ->check(CLI::IsMember({"en", "zh"}));
    r.languageFile =
        app.add_option("--language-file", r.options.languageFile,
                       "The language file (default: language.ini in the working directory if "
                       "there is one, else the per-user copy of the installed one: "
                       "$XDG_CONFIG_HOME/quorvex/language.ini or ~/.config/quorvex/language.ini, "
                       "on Windows %APPDATA%\\quorvex\\language.ini)")
            ->option_text("PATH");
    app.add_option("--device", r.options.device,
                   "The link box to use, by its device path (quorvex-cli list shows them); "
                   "needed when several are attached")
        ->option_text("PATH");
    app.add_flag("--trace", r.options.trace,
                 "Print every frame sent and every reply received, in hex with a time stamp, "
                 "on standard error");
    app.add_option("--sim-state", r.simStatePath,
                   "With --simulate: the file that keeps the simulated ESC's parameters and "
                   "firmware version between runs; read at the start if it exists, written at "
                   "the end")
        ->option_text("FILE");
    app.add_option("--sim-fault", r.options.simFaults,
                   "With --simulate: a scripted fault of the simulated box, to see how a "
                   "command fails; repeat for several.  FAULT is one of:\n" + SimFaultHelp())
        ->option_text("FAULT")
        ->check([](const std::string& fault) {
            // Checked during the parse, so an unknown name ends the run before any box is made.
            // That the fault also needs --simulate is checked later, in RunRequest.
            return IsSimFault(fault) ? std::string() : "unknown fault " + fault;
        });
}

void AddDeviceCommands(CLI::App& app, Request& r, CliIo& io) {
    app.add_subcommand("list", "List the link boxes attached, with their device paths")
        ->callback([&] {
            // The callback runs during the parse and must not do the work itself, as RunRequest
            // has checks to make first. Both lambdas capture by reference, which holds because r
            // and io refer to objects that outlive this function; a local variable captured the
            // same way would dangle when the command runs.
            r.needsLanguage = false;
            r.run = [&] { return CmdList(r.options, io); };
        });
    app.add_subcommand("udev-rule",
                       "Print the udev rule that lets the logged-in user open the link box (Linux)")
        ->callback([&] {
            // With both needs cleared, the rule can be printed in any folder and by a build
            // without hidapi.
            r.needsLanguage = false;
            r.needsLink = false;
            r.run = [&] { return CmdUdevRule(io); };
        });
    app.add_subcommand("info", "Show the link box's and the ESC's versions and the ESC's kind")
        ->callback([&] { r.run = [&] { return CmdInfo(r.options, io); }; });
    CLI::App* report = app.add_subcommand(
        "report", "Write a report for support: versions, system, boxes, the ESC and its settings, "
                  "the frames of this run and the history list, without user or host names");
    report->add_option("file", r.file, "The report's file (plain text); - for standard output")->required()->option_text("FILE");
    report->callback([&] { r.run = [&] { return CmdReport(r.options, io, r.file); }; });
}

// Every command that writes keeps the ESC's settings first, unless told not to.
void AddNoHistoryFlag(CLI::App& command, Request& r) {
    command.add_flag("--no-history", r.options.noHistory,
                     "Write without keeping the ESC's settings in the history first (when they "
                     "cannot be kept, the write is refused without this)");
}

// history, undo, params and diff.
void AddHistoryCommands(CLI::App& app, Request& r, CliIo& io) {
    auto* history = app.add_subcommand("history", "List the ESC settings kept before each write and the "
                                                  "update backups, newest first, numbered for write "
                                                  "--from, undo and diff");
    history->add_flag("--json", r.json,
                      "Print the list as JSON, each write by its stable name (send-setting, "
                      "restore-defaults, write, apply, ...)");
    history->callback([&] {
        // With these two values RunRequest still looks for the language file but does not refuse
        // the command when there is none.
        r.needsLanguage = false;
        r.languageOptional = true;
        r.needsLink = false;
        r.run = [&] { return CmdHistory(r.options, io, r.json); };
    });
    auto* undo = app.add_subcommand("undo", "Write back the settings kept before the newest write "
                                            "to an ESC of the connected kind, then check the "
                                            "read-back (undo again to go back to where you were)");
    AddNoHistoryFlag(*undo, r);
    undo->add_flag("--force", r.force,
                   "Write back even when the connected ESC cannot be proven to be the one the "
                   "entry came from (it does not hold the set recorded after the newest write, "
                   "the entry is of an older version, or several ESCs got that set)");
    undo->callback([&] { r.run = [&] { return CmdUndo(r.options, io, r.force); }; });

    auto* params = app.add_subcommand("params", "List each parameter's name, value, default and "
                                                "the values it takes: of the connected ESC, or "
                                                "with --kind of that kind without an ESC");
    params->add_option("--kind", r.kind, "The ESC kind (1..5, or all); no ESC is needed")
        ->option_text("K");
    params->callback([&] {
        // With a kind named, as in params --kind 3, no box is needed, so the command also runs in
        // a build without hidapi. The language file is still required.
        r.needsLink = r.kind.empty();
        r.run = [&] { return CmdParams(r.options, io, r.kind); };
    });

    auto* diff = app.add_subcommand(
        "diff", "Print the parameters that differ between A and B (name, A's value, B's value). "
                "Each side is esc (the connected ESC, read), a JSON document, a .cfg file, an "
                "entry of history by its number, or the name of a saved set. Only parameters "
                "both sides name are compared, by the bytes each stands for (a document's as "
                "written by write --from). Exit 0 when none differ, 1 when some do, or when "
                "none do but standard output could not be written; 2 and up when a side "
                "cannot be read (2 bad input, also sides of different ESC kinds; 3, 4, 5 as "
                "for read)");
    diff->add_option("a", r.sideA, "First side")->required()->option_text("A");
    diff->add_option("b", r.sideB, "Second side")->required()->option_text("B");
    diff->callback([&] {
        // Only the exact word esc stands for the connected ESC. So diff esc 2 needs a link, while
        // diff 1 2 compares two kept entries without one.
        r.needsLink = r.sideA == "esc" || r.sideB == "esc";
        r.run = [&] { return CmdDiff(r.options, io, r.sideA, r.sideB); };
    });
}

void AddParamCommands(CLI::App& app, Request& r, CliIo& io) {
    auto* read = app.add_subcommand("read", "Read the ESC's parameters");
    read->add_flag("--json", r.json, "Print a JSON document that write --from accepts back");
    read->callback([&] { r.run = [&] { return CmdRead(r.options, io, r.json); }; });

    auto* write = app.add_subcommand(
        "write", "Change parameters (by items key or label; VALUE an item text or index, a number "
                 "for speed and end points), send them and check the read-back");
    // Neither the assignments nor --from is marked as required, so the parser also accepts a bare
    // write and CmdWrite receives both empty.
    write->add_option("assignments", r.assignments, "NAME=VALUE ...")->option_text("NAME=VALUE...");
    write->add_option("--from", r.from,
                      "Write the parameters a JSON document names (from read --json, a saved "
                      "set, a backup, or an entry of history by its number): an entry's raw bytes "
                      "go out as they are where its index and value stand for them, an edited "
                      "index or value (agreeing with each other) is encoded, a value naming "
                      "another item than the index is refused")
        ->option_text("FILE.json|N");
    AddNoHistoryFlag(*write, r);
    write->add_flag("--force", r.force,
                    "With --from N: write the entry back even when the connected ESC cannot be "
                    "proven to be the one it came from");
    write->callback([&] {
        r.run = [&]() -> int {
            // A file of that name first, else an entry of the history by its number.
            std::error_code ec;
            // With a file called 3 in the working directory, write --from 3 reads that file and
            // not entry 3 of the history.
            if (!r.from.empty() && !std::filesystem::exists(PathFromUtf8(r.from), ec)) {
                // An empty result means the text led to no history entry. Control then falls
                // through, and the text goes on as a document's name to CmdWrite or CmdWriteEach.
                if (const std::string entry = HistoryReferencePath(r.from); !entry.empty()) {
                    // The two refusals come before CmdWriteEntry because it receives neither the
                    // assignments nor the each options; they would otherwise be dropped without a
                    // word.
                    if (r.each.each) {
                        io.err << "quorvex-cli: A kept entry goes back only into the ESC it came "
                                  "from, not ESC after ESC; write --from " << entry
                               << " --each writes it as a document.\n";
                        return kExitBadInput;
                    }
                    if (!r.assignments.empty()) {
                        io.err << "quorvex-cli: write --from " << r.from
                               << " writes a kept entry back as it is; it takes no NAME=VALUE.\n";
                        return kExitBadInput;
                    }
                    return CmdWriteEntry(r.options, io, r.from, entry, r.force);
                }
            }
            // Only the entry branch above passes force on. On the paths below the flag would have
            // no effect, so it is refused, also when --from names a file.
            if (r.force) {
                io.err << "quorvex-cli: --force belongs to write --from N (an entry of history).\n";
                return kExitBadInput;
            }
            // The same assignments and source go to either command; --each only decides whether
            // one ESC is written or one after another.
            if (r.each.each) return CmdWriteEach(r.options, io, r.assignments, r.from, r.each);
            return CmdWrite(r.options, io, r.assignments, r.from);
        };
    });

    auto* restore = app.add_subcommand("restore", "Write the default parameters of the ESC's kind, "
                                                  "then show the read-back");
    AddNoHistoryFlag(*restore, r);
    restore->callback([&] { r.run = [&] { return CmdRestore(r.options, io); }; });
}

void AddFileCommands(CLI::App& app, Request& r, CliIo& io) {
    auto* exp = app.add_subcommand("export", "Save the parameters as the window's 15-byte "
                                             "parameter file");
    exp->add_option("file", r.file, "Parameter file (.cfg is put in place of any extension)")
        ->required()
        ->option_text("FILE.cfg");
    exp->callback([&] { r.run = [&] { return CmdExport(r.options, io, r.file); }; });

    auto* imp = app.add_subcommand("import", "Show what a parameter file would change; with "
                                             "--send, write it to the ESC");
    imp->add_option("file", r.file, "Parameter file of 15 bytes")->required()->option_text("FILE.cfg");
    // Without this flag r.send stays false, and CmdImport only shows the changes.
    imp->add_flag("--send", r.send, "Send the imported values and check the read-back");
    AddNoHistoryFlag(*imp, r);
    imp->callback([&] { r.run = [&] { return CmdImport(r.options, io, r.file, r.send); }; });

    auto* flash = app.add_subcommand("flash", "Update the ESC's firmware, after saving its "
                                              "parameters to a JSON backup");
    // All choices of flash are bound to fields of r.flash and handed over as one structure, so a
    // new flag needs a field there but no change to the call.
    flash->add_option("image", r.flash.image, "Firmware image file")->required()->option_text("IMAGE");
    flash->add_flag("--yes,-y", r.flash.yes, "Do not ask for confirmation");
    flash->add_flag("--restore", r.flash.restore,
                    "Write the saved parameters back after the update (same ESC kind only); for "
                    "an ESC that held only its loader, those of the one backup of an update that "
                    "did not complete and was not written back (with several, they are listed "
                    "and --restore-from names one)");
    flash->add_option("--restore-from", r.flash.restoreFrom,
                      "Write the parameters of this backup back after the update (same ESC kind "
                      "only)")
        ->option_text("FILE.json");
    flash->add_flag("--force", r.flash.force,
                    "With --restore-from: write the backup back even when the ESC cannot be "
                    "proven to be the one it came from");
    flash->add_flag("--any-image", r.flash.anyImage,
                    "Send the file even when it looks like no firmware image (an archive, a "
                    "picture, a PDF, a text, a parameter file or document, one byte repeated)");
    flash->add_flag("--no-backup", r.flash.noBackup,
                    "Update even when the parameters cannot be read or saved");
    flash->callback([&] { r.run = [&] { return CmdFlash(r.options, io, r.flash); }; });
}

// --each and --count N of a command that writes ESC after ESC.
void AddEachOptions(CLI::App& command, Request& r) {
    // Called for both apply and write, which share r.each because only one of them can be chosen
    // in a run.
    command.add_flag("--each", r.each.each,
                     "Write to each ESC connected, one after another: one line per ESC; ends "
                     "after --count ESCs or at Ctrl-C (exit 0 when every ESC of the set's kind "
                     "was written and checked or already held it; a stop before --count ESCs "
                     "exits 130 or 143)");
    // The range check refuses 0 during the parse, so a count given by the user is at least 1.
    command.add_option("--count", r.each.count, "With --each: end after N ESCs")
        ->option_text("N")
        ->check(CLI::Range(1, 1000000));
}

void AddSetCommands(CLI::App& app, Request& r, CliIo& io) {
    // The name is bound by reference, so callers must pass a string that lives until the command
    // has run, as r.setName does. The lambda's own parameters may go, since the option keeps the
    // reference to the string itself.
    const auto needsName = [](CLI::App* command, std::string& name) {
        command->add_option("name", name, "The set's name (no / \\ : * ? \" < > |, no leading dot)")
            ->required()
            ->option_text("NAME");
    };
    auto* save = app.add_subcommand("save", "Read the ESC and save its parameters as a named set");
    needsName(save, r.setName);
    save->add_flag("--force", r.force, "Replace a set of that name");
    save->callback([&] { r.run = [&] { return CmdSave(r.options, io, r.setName, r.force); }; });

    auto* sets = app.add_subcommand("sets", "List the saved sets: name, ESC kind, time saved");
    // An empty group name keeps the option out of the help text while the parser still accepts it.
    sets->add_flag("--names", r.namesOnly, "Only the names, one a line")->group("");
    sets->callback([&] {
        r.needsLanguage = false;
        r.needsLink = false;
        r.run = [&] { return CmdSets(io, r.namesOnly); };
    });

    auto* apply = app.add_subcommand("apply", "Write a saved set to the ESC (of its kind only) and "
                                              "check the read-back");
    needsName(apply, r.setName);
    AddEachOptions(*apply, r);
    AddNoHistoryFlag(*apply, r);
    apply->callback([&] { r.run = [&] { return CmdApply(r.options, io, r.setName, r.each); }; });

    auto* del = app.add_subcommand("delete", "Delete a saved set");
    needsName(del, r.setName);
    del->callback([&] {
        // Deleting a set involves neither the ESC nor translated texts, so both needs are cleared,
        // as for sets.
        r.needsLanguage = false;
        r.needsLink = false;
        r.run = [&] { return CmdDelete(io, r.setName); };
    });

    // The write command is made in AddParamCommands, which must therefore run first;
    // get_subcommand throws when there is no command of that name.
    AddEachOptions(*app.get_subcommand("write"), r);
}

// Checks what the parsed options need together, then runs the command with
// the simulated ESC's memory loaded and saved around it when asked.
int RunRequest(Request& r, CliIo& io) {
    RunnerOptions& options = r.options;
    // The option's check has already refused any kind without a value, so the result can be read
    // directly.
    if (*r.simulate) options.simulateKind = *SimulatedKind(r.simulateKind);
    // 1 selects Chinese and 0 English. Without --lang the flag stays unset, which leaves the
    // choice to lang_sel in the language file.
    if (!r.lang.empty()) options.langFlag = r.lang == "zh" ? 1 : 0;
    if (!options.simFaults.empty() && !options.simulateKind) {
        io.err << "quorvex-cli: --sim-fault needs --simulate.\n";
        return kExitBadInput;
    }
    // Tested before the language file, so a build without hidapi reports the missing link first,
    // with exit code 3 and not 2.
    if (r.needsLink && !options.simulateKind && !RealLinkAvailable()) {
        io.err << "quorvex-cli: No link box can be reached: " << kNoRealLinkReason << ".\n";
        return kExitNoLinkBox;
    }
    // A path given with --language-file is never replaced by a search. For list both conditions
    // are false, so nothing is looked up; for history the search runs but the check on the next
    // line does not.
    if ((r.needsLanguage || r.languageOptional) && !*r.languageFile) FindLanguageFile(options);
    if (r.needsLanguage && !CheckLanguageFile(options.languageFile, io)) return kExitBadInput;
    if (!r.run) return kExitBadInput;
    // Without a state file the command's own code is the result. Everything below concerns only
    // runs with --sim-state.
    if (r.simStatePath.empty()) return r.run();
    if (!options.simulateKind) {
        io.err << "quorvex-cli: --sim-state needs --simulate.\n";
        return kExitBadInput;
    }
    SimStateFile state;
    state.path = r.simStatePath;
    // The cast loses nothing, because the accepted kinds end at 255.
    state.kind = static_cast<std::uint8_t>(*options.simulateKind);
    // A state that cannot be loaded stops the run before the command, and so also before
    // SaveSimState could write over the file.
    if (!LoadSimState(state, io.err)) return kExitBadInput;
    // This points at a local variable and is valid only until RunRequest returns; the command must
    // not keep it for longer.
    options.simState = &state;
    const int code = r.run();
    // Whatever the command's outcome, the ESC keeps what it stored.
    if (!SaveSimState(state, io.err) && code == kExitOk) return kExitFailure;
    return code;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliIo& io) {
    CLI::App app{"Reads, writes and updates the ESCs behind a Quorvex USB link box.",
                 "quorvex-cli"};
    // Set before the subcommands are added, because in CLI11 they take over the footer when they
    // are created; their help then lists the exit codes too.
    app.footer(ExitCodesHelp());
    app.set_version_flag("--version", std::string("quorvex-cli ") + QUORVEX_VERSION,
                         "Print the version and exit");
    // Exactly one command per run: none or two is a parse error. This is what lets the commands
    // share the fields of Request.
    app.require_subcommand(1);
    // Lets a global option follow the command, as in read --simulate 2. Subcommands copy this
    // setting when they are created, so it must come before the Add calls.
    app.fallthrough();

    // Lives in this function because the parser writes into it and the stored command reads from
    // it after the Add functions have returned.
    Request request;
    AddGlobalOptions(app, request);
    AddDeviceCommands(app, request, io);
    AddParamCommands(app, request, io);
    AddFileCommands(app, request, io);
    AddSetCommands(app, request, io);
    AddHistoryCommands(app, request, io);

    // CLI11 takes a vector of arguments from its end, so read --json must be passed as --json,
    // read. The program's name must not be among them.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    int code = kExitOk;
    try {
        app.parse(reversed);
        code = RunRequest(request, io);
    } catch (const CLI::ParseError& e) {
        // Help and version requests also arrive here as exceptions, and for those exit returns 0.
        // Every other parse error becomes 2 in place of CLI11's own number.
        code = app.exit(e, io.out, io.err) == 0 ? kExitOk : kExitBadInput;
    }
    // A full disk or a closed standard output: the results did not arrive,
    // so the command did not succeed, whatever the ESC did.
    io.out.flush();
    if (!io.out) {
        io.err << "quorvex-cli: Writing to standard output failed; the output is incomplete.\n";
        io.err.flush();
        // Only a success is turned into 1; a command that had already failed keeps its more exact
        // code. For diff this means that 1 can also stand for equal sides whose output was lost.
        return code == kExitOk ? kExitFailure : code;
    }
    return code;
}

}  // namespace quorvex::cli
