// The folder for this user's small runtime files (lock holders, the
// window's instance socket) on POSIX systems: XDG_RUNTIME_DIR when it is this
// user's alone (rights 0700), else TMPDIR or /tmp's "quorvex-<uid>", made
// private; never another user's folder or a link planted in its place.
#pragma once

#include <string>

namespace quorvex {

// A descriptor of the folder with its path in folder; -1 and "" when no fit
// folder can be had.
int OpenPrivateRuntimeFolder(std::string& folder);
// Its path only; "" when there is none.
std::string PrivateRuntimeFolder();

}  // namespace quorvex
