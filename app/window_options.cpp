#include "app/window_options.h"

#include "backend/backend.h"
#include "backend/sim_faults.h"

namespace quorvex::app {
namespace {

// The value of --name VALUE or --name=VALUE at args[i] (i moved past it),
// none when args[i] is not that option; error set when its value is missing.
std::optional<QString> OptionValue(const QStringList& args, qsizetype& i, const QString& name,
                                   QString& error) {
    const QString& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return QString();
        }
        return args[++i];
    }
    if (arg.startsWith(name + "=")) return arg.mid(name.size() + 1);
    return std::nullopt;
}

}  // namespace

WindowOptions ParseWindowArguments(const QStringList& args) {
    WindowOptions options;
    for (qsizetype i = 1; i < args.size() && options.error.isEmpty(); ++i) {
        if (const std::optional<QString> kind = OptionValue(args, i, "--simulate", options.error)) {
            if (!options.error.isEmpty()) break;
            options.simulateKind = SimulatedKind(kind->toStdString());
            if (!options.simulateKind)
                options.error = "--simulate needs an ESC kind from 1 to 255, not \"" + *kind + "\"";
        } else if (const std::optional<QString> fault = OptionValue(args, i, "--sim-fault", options.error)) {
            if (!options.error.isEmpty()) break;
            const std::string name = fault->toStdString();
            if (!IsSimFault(name)) {
                options.error = "unknown fault \"" + *fault + "\" (quorvex --help lists them)";
            } else if (!IsWindowSimFault(name)) {
                options.error = "the fault \"" + *fault + "\" works only with quorvex-cli";
            } else {
                options.simFaults.push_back(name);
            }
        } else {
            options.error = "unknown argument: " + args[i];
        }
    }
    if (options.error.isEmpty() && !options.simFaults.empty() && !options.simulateKind)
        options.error = "--sim-fault needs --simulate";
    return options;
}

std::string WindowUsage() {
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
           "the per-user copy ~/.config/quorvex/language.ini of the installed one.\n";
}

SimRunFaults::SimRunFaults(Session& session, sim::SimLinkBox& box, const std::vector<std::string>& faults)
    : session_(session), box_(box) {
    for (const std::string& fault : faults) ApplySimFault(fault, box_);
    silentAfterRead_ = SimFaultEffectsOf(faults).silentAfterRead;
    session_.Subscribe(*this);
}

SimRunFaults::~SimRunFaults() { session_.Unsubscribe(*this); }

void SimRunFaults::ParamReplyRead(const ParamReply& /*read*/) {
    if (!silentAfterRead_) return;
    silentAfterRead_ = false;
    box_.SetSilent(true);
}

}  // namespace quorvex::app
