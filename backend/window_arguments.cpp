/*
 * Turns the window's argument list into a WindowArguments and builds the help text. The parser
 * walks the list once, trying the plain flags first and then the options that carry a value, which
 * OptionValue reads in either spelling. The first problem ends the walk and stays in error, so
 * callers need to look at error before they use the other fields.
 */
#include "backend/window_arguments.h"

#include "backend/backend.h"
#include "backend/sim_faults.h"

namespace quorvex {
namespace {

// The value of --name VALUE or --name=VALUE at args[i] (i moved past it),
// none when args[i] is not that option; error set when its value is missing.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                                       std::string& error) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            // An empty string, not nullopt: the caller must stay in this option's branch, or its
            // last else would overwrite the error with "unknown argument".
            return std::string();
        }
        // The next argument is taken whatever it looks like: "--simulate --help" yields the value
        // "--help".
        return args[++i];
    }
    // "--simulate=3" yields "3"; "--simulate=" yields an empty value without an error, left to the
    // caller's checks.
    if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
    return std::nullopt;
}

}  // namespace

WindowArguments ParseWindowArguments(const std::vector<std::string>& args) {
    WindowArguments options;
    for (std::size_t i = 1; i < args.size() && options.error.empty(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            // Parsing goes on, so a bad argument after --help still sets error.
            options.help = true;
        } else if (args[i] == "--version") {
            options.version = true;
        } else if (const std::optional<std::string> kind = OptionValue(args, i, "--simulate", options.error)) {
            // Keeps the missing-value message, which the check of the empty value below could
            // replace.
            if (!options.error.empty()) break;
            options.simulateKind = SimulatedKind(*kind);
            if (!options.simulateKind)
                options.error = "--simulate needs an ESC kind from 1 to 255, not \"" + *kind + "\"";
        } else if (const std::optional<std::string> fault = OptionValue(args, i, "--sim-fault", options.error)) {
            if (!options.error.empty()) break;
            if (!IsSimFault(*fault)) {
                options.error = "unknown fault \"" + *fault + "\" (quorvex --help lists them)";
            } else if (!IsWindowSimFault(*fault)) {
                options.error = "the fault \"" + *fault + "\" works only with quorvex-cli";
            } else {
                options.simFaults.push_back(*fault);
            }
        } else {
            options.error = "unknown argument: " + args[i];
        }
    }
    // Checked after the loop, so --sim-fault may come before --simulate.
    if (options.error.empty() && !options.simFaults.empty() && !options.simulateKind)
        options.error = "--sim-fault needs --simulate";
    return options;
}

std::string WindowUsage(const std::string& languageCopy) {
    return "Usage: quorvex [--simulate KIND [--sim-fault FAULT]...]\n"
           "Programs RC electronic speed controllers (ESCs) through the Quorvex USB link box.\n"
           "\n"
           "  --simulate KIND    use a simulated link box with an ESC of kind KIND (1..5; any\n"
           "                     other kind up to 255 is an ESC this tool does not know)\n"
           "  --sim-fault FAULT  with --simulate: a scripted fault of the simulated box, as\n"
           "                     quorvex-cli takes it; repeat for several.  FAULT is one of:\n" +
           SimFaultHelp(true) +
           "  --version          print the version and end\n"
           "  -h, --help         print this help and end\n"
           "\n"
           "Texts and the language choice: language.ini in the working directory, else\n"
           "the per-user copy " + languageCopy + " of the installed one.\n";
}

}  // namespace quorvex
