// report: what a helper needs to see, gathered in one run and written to a
// file the user can attach to a request for help.
#include <CLI/Version.hpp>

#include <filesystem>
#include <sstream>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "base/frames.h"
#include "base/system_identity.h"
#include "cli/boxes_seen.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "files/update_backup.h"
#include "protocol/frame_ring.h"
#include "protocol/support_report.h"

namespace quorvex::cli {
namespace {

// The run's first error line without the program's name; "not in use" without one.
std::string FirstSentence(const std::string& said) {
    std::string line = said.substr(0, said.find('\n'));
    const std::string prefix = "quorvex-cli: ";
    if (line.rfind(prefix, 0) == 0) line.erase(0, prefix.size());
    return line.empty() ? "not in use" : line;
}

}  // namespace

int CmdReport(const RunnerOptions& options, CliIo& io, const std::string& path) {
    // What the run says goes to the user and, in the same words, into the report.
    std::ostringstream said;
    EngineRunner runner(options, said);
    FrameRing ring;
    runner.KeepFrames(&ring);
    const SystemIdentity who = ThisSystem();

    ReportFacts facts;
    facts.program = std::string("quorvex-cli ") + QUORVEX_VERSION;
    facts.libraries = {{"HID library", HidLibraryVersion(runner.hid())},
                       {"CLI11", CLI11_VERSION},
                       {"nlohmann/json", JsonLibraryVersion()}};
    facts.os = who.os;
    facts.files = {{"Texts", Utf8FromPath(std::filesystem::absolute(PathFromUtf8(options.languageFile)))},
                   {"History", HistoryFolder()},
                   {"Backups", BackupFolder()}};
    for (const BoxSeen& box : SeeBoxes(runner.hid())) facts.boxes.push_back(BoxLine(box));

    const int code = runner.Connect(false);
    io.err << said.str();
    const Session& session = runner.session();
    const EngineState& state = session.State();
    if (state.linkReady)
        facts.link = session.LinkPath() + ", version " + session.LinkVersion();
    else
        facts.link = FirstSentence(said.str());
    facts.esc = EscStateText(state);
    facts.settingsRead = code == kExitOk && runner.reported().paramReads > 0;
    if (facts.settingsRead) facts.settings = runner.Current();
    facts.frames = ring.Lines(runner.StartMs());
    facts.history = ListUserHistory();

    const std::string report = ComposeSupportReport(facts, who);
    if (path == "-") {  // for a pipe: the report alone on standard output
        io.out << report;
        io.err << "quorvex-cli: The report holds no user or host name; look it over before you send it.\n";
        return kExitOk;
    }
    std::string error;
    if (!WriteFileAtomically(path, report, error)) {
        io.err << "quorvex-cli: The report could not be written: " << error << '\n';
        return kExitFailure;
    }
    io.out << "Report written to " << path << " (" << facts.frames.size()
           << " frames). It holds no user or host name; look it over before you send it.\n";
    return kExitOk;
}

}  // namespace quorvex::cli
