// Exit codes of quorvex-cli, documented in docs/cli.md ("Output, stopping and exit codes").
#pragma once

namespace quorvex::cli {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,       // anything else: a file could not be written, the core refused
    kExitBadInput = 2,      // bad command line, unknown name, out-of-range value, bad file
    kExitNoLinkBox = 3,     // no link box attached, or it cannot be opened
    kExitNoEsc = 4,         // the link box answers but no ESC does
    kExitEscSilent = 5,     // the ESC stopped answering in the middle of an operation
    kExitMismatch = 6,      // the read-back differs from what was sent
    kExitNotConfirmed = 7,  // the user did not confirm a firmware update
    // 128 + the signal's number: stopped by SIGINT (130) or SIGTERM (143).
};

}  // namespace quorvex::cli
