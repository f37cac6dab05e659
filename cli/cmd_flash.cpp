// flash: the firmware update of the core (ESC Update with the image given),
// after a confirmation and a JSON backup of the ESC's parameters.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "cli/backup.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/param_document.h"
#include "params/control_ids.h"

namespace quorvex::cli {
namespace {

// A full block takes three 50 ms ticks; a second per block leaves ample room.
constexpr std::uint32_t kUpdateBaseWaitMs = 10000;
constexpr std::uint32_t kUpdatePerBlockWaitMs = 1000;
// After the image is closed the ESC restarts and is found, identified and read again.
constexpr std::uint32_t kNewVersionWaitMs = 15000;
constexpr int kBarWidth = 40;

bool InUpdate(std::uint8_t step) { return step >= kStepUpdateHandshake && step <= kStepImageClose; }

class ProgressPrinter {
public:
    explicit ProgressPrinter(CliIo& io) : io_(io) {}
    void Show(const std::string& percent) {
        if (percent.empty() || percent == last_) return;
        last_ = percent;
        if (!io_.outIsTerminal) {
            io_.out << percent << '\n';
            return;
        }
        const int value = std::atoi(percent.c_str());
        const int filled = std::clamp(value, 0, 100) * kBarWidth / 100;
        io_.out << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << percent
                << std::flush;
        bar_ = true;
    }
    void End() {
        if (bar_) io_.out << '\n';
        bar_ = false;
    }

private:
    CliIo& io_;
    std::string last_;
    bool bar_ = false;
};

bool Confirmed(CliIo& io, const std::string& image, std::uintmax_t size) {
    io.out << "Replace the ESC's firmware with " << image << " (" << size
           << " bytes)? Keep the ESC powered until it is done. [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(io.in, answer)) {
        io.out << '\n';
        return false;
    }
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "YES" || answer == "Yes";
}

}  // namespace

int CmdFlash(const RunnerOptions& options, CliIo& io, const std::string& image, bool yes) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(image, ec);
    if (ec || !std::filesystem::is_regular_file(image, ec)) {
        io.err << "quorvex-cli: Cannot read the image " << image << ".\n";
        return kExitBadInput;
    }
    if (!yes && !Confirmed(io, image, size)) {
        io.err << "quorvex-cli: The firmware update was not confirmed, so nothing was sent (add "
                  "--yes to skip the question).\n";
        return kExitNotConfirmed;
    }

    EngineRunner runner(options, io.err);
    int code = runner.Connect(false);
    if (code != kExitOk) return code;
    Session& session = runner.session();

    std::string backupPath;
    if (session.State().paramsLoaded) {
        const Snapshot before = runner.Current();
        PrintEscHeader(io.out, before);
        std::string error;
        if (!SaveBackup(DocumentText(before), before.kind, backupPath, error)) {
            io.err << "quorvex-cli: " << error << " Nothing was sent.\n";
            return kExitFailure;
        }
    } else {
        io.out << "The ESC holds only its loader; there are no parameters to save.\n";
    }

    const std::size_t mark = runner.host().Messages().size();
    if (!session.BeginFirmwareUpdate(image)) {
        // Refused before anything was sent; the core showed its reason.
        if (!backupPath.empty()) std::filesystem::remove(backupPath, ec);
        return kExitBadInput;
    }
    if (!backupPath.empty()) io.out << "Saved the ESC's parameters to " << backupPath << '\n';
    if (!session.LastBackupPath().empty())
        io.out << "Saved the parameter file backup to " << session.LastBackupPath() << '\n';

    ProgressPrinter progress(io);
    const std::uint32_t blocks = static_cast<std::uint32_t>(size / kImageBlockSize + 1);
    const bool ended = runner.RunUntil(
        [&] {
            progress.Show(runner.panel().Text(ids::kPercentLabel));
            return !InUpdate(session.State().exchangeStep);
        },
        kUpdateBaseWaitMs + blocks * kUpdatePerBlockWaitMs);
    progress.End();
    if (!ended) {
        io.err << "quorvex-cli: The ESC stopped answering during the firmware update; keep it "
                  "powered and run flash again.\n";
        return kExitEscSilent;
    }
    if (runner.host().Messages().size() > mark) {
        io.err << "quorvex-cli: The ESC stopped acknowledging the image and the update was given "
                  "up; keep it powered and run flash again.\n";
        return kExitEscSilent;
    }
    progress.Show("100%");
    progress.End();
    io.out << "Image sent; waiting for the ESC to report its new firmware.\n";
    const EngineState& st = session.State();
    if (!runner.RunUntil([&] { return st.paramsLoaded && st.exchangeStep == kStepPolling; },
                         kNewVersionWaitMs)) {
        io.err << "quorvex-cli: The image was sent, but the ESC did not report its new firmware; "
                  "power it off and on, then run info.\n";
        return kExitEscSilent;
    }
    const Snapshot after = runner.Current();
    io.out << "The ESC now reports firmware " << after.escVersion << " (kind " << int(after.kind)
           << ", " << EscKindName(after.kind) << ").\n";
    if (!backupPath.empty())
        io.out << "To write the saved parameters back: quorvex-cli write --from " << backupPath
               << '\n';
    return kExitOk;
}

}  // namespace quorvex::cli
