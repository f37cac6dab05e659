#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "base/file_path.h"
#include "cli/backends.h"
#include "cli/exit_codes.h"
#include "cli/sim_state.h"
#include "files/data_location.h"

namespace quorvex::cli {
namespace {

constexpr const char* kExitCodesHelp =
    "Exit codes: 0 success, 1 other failure, 2 bad input, 3 no usable link box, 4 no ESC "
    "answering, 5 the ESC fell silent during the operation, 6 the ESC did not store what was "
    "sent, 7 firmware update not confirmed.";

// Without --language-file: the working directory's language.ini, else the
// user's copy of the installed one, with the installed one behind it.
void FindLanguageFile(RunnerOptions& options) {
    const DataLocation location = ResolveDataLocation(CurrentDataFolders());
    if (!location.installed) return;  // language.ini in the working directory, as ever
    options.languageFile = location.languageFolder + "/language.ini";
    options.fallbackLanguageFile = location.fallbackLanguageFile;
}

// The language file must exist; the engine looks for "language.ini" in its folder.
bool CheckLanguageFile(const std::string& path, CliIo& io) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(PathFromUtf8(path), ec)) {
        io.err << "quorvex-cli: The language file " << path
               << " does not exist; run in the folder that holds language.ini or name it with "
                  "--language-file.\n";
        return false;
    }
    if (PathFromUtf8(path).filename() != "language.ini") {
        io.err << "quorvex-cli: The language file must be named language.ini, not "
               << Utf8FromPath(PathFromUtf8(path).filename()) << ".\n";
        return false;
    }
    return true;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, CliIo& io) {
    CLI::App app{"Reads, writes and updates the ESCs behind a Quorvex USB link box.",
                 "quorvex-cli"};
    app.footer(kExitCodesHelp);
    app.set_version_flag("--version", std::string("quorvex-cli ") + QUORVEX_VERSION,
                         "Print the version and exit");
    app.require_subcommand(1);
    app.fallthrough();

    RunnerOptions options;
    int simulateKind = 0;
    std::string lang;
    auto* simulate = app.add_option("--simulate", simulateKind,
                                    "Use the simulated link box with an ESC of kind KIND (1..5); "
                                    "it runs in virtual time and keeps nothing between runs "
                                    "unless --sim-state names a file")
                         ->option_text("KIND")
                         ->check(CLI::Range(0, 255));
    app.add_option("--lang", lang, "Texts in English (en) or Chinese (zh) for this run; "
                                   "default: lang_sel of the language file")
        ->check(CLI::IsMember({"en", "zh"}));
    auto* languageFile =
        app.add_option("--language-file", options.languageFile,
                       "The language file (default: language.ini in the working directory if "
                       "there is one, else the per-user copy of the installed one: "
                       "$XDG_CONFIG_HOME/quorvex/language.ini or ~/.config/quorvex/language.ini, "
                       "on Windows %APPDATA%\\quorvex\\language.ini)")
            ->option_text("PATH");
    app.add_flag("--trace", options.trace,
                 "Print every frame sent and every reply received, in hex with a time stamp, "
                 "on standard error");
    std::string simStatePath;
    app.add_option("--sim-state", simStatePath,
                   "With --simulate: the file that keeps the simulated ESC's parameters and "
                   "firmware version between runs; read at the start if it exists, written at "
                   "the end")
        ->option_text("FILE");
    app.add_option("--sim-fault", options.simFaults,
                   "Scripted fault of the simulated box (for tests)")
        ->group("")
        ->check([](const std::string& fault) {
            return IsSimFault(fault) ? std::string() : "unknown fault " + fault;
        });

    std::function<int()> run;
    bool needsLanguage = true;
    bool needsLink = true;

    auto* list = app.add_subcommand("list", "List the link boxes attached, with their device paths");
    list->callback([&] {
        needsLanguage = false;
        run = [&] { return CmdList(options, io); };
    });
    auto* udev = app.add_subcommand(
        "udev-rule", "Print the udev rule that lets the logged-in user open the link box");
    udev->callback([&] {
        needsLanguage = false;
        needsLink = false;
        run = [&] { return CmdUdevRule(io); };
    });
    app.add_subcommand("info", "Show the link box's and the ESC's versions and the ESC's kind")
        ->callback([&] { run = [&] { return CmdInfo(options, io); }; });

    bool json = false;
    auto* read = app.add_subcommand("read", "Read the ESC's parameters");
    read->add_flag("--json", json, "Print a JSON document that write --from accepts back");
    read->callback([&] { run = [&] { return CmdRead(options, io, json); }; });

    std::vector<std::string> assignments;
    std::string from;
    auto* write = app.add_subcommand(
        "write", "Change parameters (by items key or label; VALUE an item text or index, a number "
                 "for speed and end points), send them and check the read-back");
    write->add_option("assignments", assignments, "NAME=VALUE ...")->option_text("NAME=VALUE...");
    write->add_option("--from", from, "Write every parameter of a JSON document from read --json")
        ->option_text("FILE.json");
    write->callback([&] { run = [&] { return CmdWrite(options, io, assignments, from); }; });

    app.add_subcommand("restore", "Write the default parameters of the ESC's kind, then show "
                                  "the read-back")
        ->callback([&] { run = [&] { return CmdRestore(options, io); }; });

    std::string file;
    auto* exp = app.add_subcommand("export", "Save the parameters as the window's 15-byte "
                                             "parameter file");
    exp->add_option("file", file, "Parameter file (.cfg is put in place of any extension)")
        ->required()
        ->option_text("FILE.cfg");
    exp->callback([&] { run = [&] { return CmdExport(options, io, file); }; });

    bool send = false;
    auto* imp = app.add_subcommand("import", "Show what a parameter file would change; with "
                                             "--send, write it to the ESC");
    imp->add_option("file", file, "Parameter file of 15 bytes")->required()->option_text("FILE.cfg");
    imp->add_flag("--send", send, "Send the imported values and check the read-back");
    imp->callback([&] { run = [&] { return CmdImport(options, io, file, send); }; });

    FlashOptions flashOptions;
    auto* flash = app.add_subcommand("flash", "Update the ESC's firmware, after saving its "
                                              "parameters to a JSON backup");
    flash->add_option("image", flashOptions.image, "Firmware image file")->required()->option_text("IMAGE");
    flash->add_flag("--yes,-y", flashOptions.yes, "Do not ask for confirmation");
    flash->add_flag("--restore", flashOptions.restore,
                    "Write the saved parameters back after the update (same ESC kind only)");
    flash->add_flag("--no-backup", flashOptions.noBackup,
                    "Update even when the parameters cannot be read or saved");
    flash->callback([&] { run = [&] { return CmdFlash(options, io, flashOptions); }; });

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e, io.out, io.err);
        return code == 0 ? kExitOk : kExitBadInput;
    }
    if (*simulate) options.simulateKind = simulateKind;
    if (!lang.empty()) options.langFlag = lang == "zh" ? 1 : 0;
    if (!options.simFaults.empty() && !options.simulateKind) {
        io.err << "quorvex-cli: --sim-fault needs --simulate.\n";
        return kExitBadInput;
    }
    if (needsLink && !options.simulateKind && !RealLinkAvailable()) {
        io.err << "quorvex-cli: No link box can be reached: " << kNoRealLinkReason << ".\n";
        return kExitNoLinkBox;
    }
    if (needsLanguage && !*languageFile) FindLanguageFile(options);
    if (needsLanguage && !CheckLanguageFile(options.languageFile, io)) return kExitBadInput;
    if (!run) return kExitBadInput;
    if (simStatePath.empty()) return run();
    if (!options.simulateKind) {
        io.err << "quorvex-cli: --sim-state needs --simulate.\n";
        return kExitBadInput;
    }
    SimStateFile state;
    state.path = simStatePath;
    state.kind = static_cast<std::uint8_t>(*options.simulateKind);
    if (!LoadSimState(state, io.err)) return kExitBadInput;
    options.simState = &state;
    const int code = run();
    // Whatever the command's outcome, the ESC keeps what it stored.
    if (!SaveSimState(state, io.err) && code == kExitOk) return kExitFailure;
    return code;
}

}  // namespace quorvex::cli
