// list, udev-rule and info: the link box and the ESC behind it.
#include <iomanip>

#include "cli/boxes_seen.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/platform_texts.h"
#include "cli/udev_rule.h"
#include "link/link.h"
#include "base/frames.h"

namespace quorvex::cli {

// The note goes to io.err and the rule to io.out, so redirecting standard output to a file
// captures the rule text alone.
int CmdUdevRule(CliIo& io) {
    io.err << UdevRuleNote();
    io.out << kUdevRuleText;
    return kExitOk;
}

// Uses the runner only for its HID access and never calls Connect, so no ESC has to answer for a
// box to be listed.
int CmdList(const RunnerOptions& options, CliIo& io) {
    EngineRunner runner(options, io.err);
    const std::vector<BoxSeen> boxes = SeeBoxes(runner.hid());
    if (boxes.empty()) {
        io.err << "quorvex-cli: No link box is attached (USB id 10c4:8468).\n";
        return kExitNoLinkBox;
    }
    std::uint32_t usable = 0;
    for (const BoxSeen& box : boxes) {
        io.out << BoxLine(box) << '\n';
        // Only Ready boxes count towards success, though every box found gets its line. One Ready
        // box and one that cannot be opened print two lines and one hint, and exit kExitOk; the
        // second box alone exits kExitNoLinkBox.
        if (box.state == BoxSeen::State::Ready) ++usable;
        if (box.state == BoxSeen::State::CannotOpen)
            io.err << "quorvex-cli: The link box at " << box.path << " cannot be opened (" << box.reason
                   << "); " << OpenFailureHint() << ".\n";
    }
    return usable > 0 ? kExitOk : kExitNoLinkBox;
}

int CmdInfo(const RunnerOptions& options, CliIo& io) {
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    // Current is read only after a successful Connect; on failure its code becomes the exit code
    // and nothing reaches io.out.
    if (code != kExitOk) return code;
    const ParamSet s = runner.Current();
    io.out << "Link box path:    " << runner.session().LinkPath() << '\n'
           << "Link box version: " << s.linkVersion << '\n'
           << "ESC version:      " << s.escVersion << '\n'
           << "ESC kind:         " << int(s.kind) << " (" << EscKindName(s.kind) << ")\n";
    return kExitOk;
}

}  // namespace quorvex::cli
