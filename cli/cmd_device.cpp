// list, udev-rule and info: the link box and the ESC behind it.
#include <iomanip>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/platform_texts.h"
#include "cli/udev_rule.h"
#include "link/link.h"
#include "base/frames.h"

namespace quorvex::cli {

int CmdUdevRule(CliIo& io) {
    io.err << UdevRuleNote();
    io.out << kUdevRuleText;
    return kExitOk;
}

int CmdList(const RunnerOptions& options, CliIo& io) {
    EngineRunner runner(options, io.err);
    HidLibrary& hid = runner.hid();
    const std::uint32_t count = hid.GetNumHidDevices(kLinkVendorId, kLinkProductId);
    if (count == 0) {
        io.err << "quorvex-cli: No link box is attached (USB id 10c4:8468).\n";
        return kExitNoLinkBox;
    }
    std::uint32_t usable = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string path;
        if (hid.GetHidString(i, kLinkVendorId, kLinkProductId, kHidPathString, path) != kHidSuccess)
            path = "(path unreadable)";
        HidHandle handle = 0;
        hid.Open(handle, i, kLinkVendorId, kLinkProductId, kInputReportBuffers);
        if (handle != 0 && hid.IsOpened(handle)) {
            hid.Close(handle);
            ++usable;
            io.out << path << "  link box 10c4:8468  ready\n";
            continue;
        }
        std::string reason = hid.LastOpenError();
        if (reason.empty()) reason = "reason unknown";
        if (hid.LastOpenBusy()) {
            io.out << path << "  link box 10c4:8468  " << reason << '\n';
            continue;
        }
        io.out << path << "  link box 10c4:8468  cannot be opened (" << reason << ")\n";
        io.err << "quorvex-cli: The link box at " << path << " cannot be opened (" << reason
               << "); " << OpenFailureHint() << ".\n";
    }
    return usable > 0 ? kExitOk : kExitNoLinkBox;
}

int CmdInfo(const RunnerOptions& options, CliIo& io) {
    EngineRunner runner(options, io.err);
    const int code = runner.Connect();
    if (code != kExitOk) return code;
    const ParamSet s = runner.Current();
    io.out << "Link box path:    " << runner.session().LinkPath() << '\n'
           << "Link box version: " << s.linkVersion << '\n'
           << "ESC version:      " << s.escVersion << '\n'
           << "ESC kind:         " << int(s.kind) << " (" << EscKindName(s.kind) << ")\n";
    return kExitOk;
}

}  // namespace quorvex::cli
