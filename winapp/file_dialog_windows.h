// The open and save dialogs of the core's file requests (GetOpenFileNameW,
// GetSaveFileNameW), modal to owner.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "protocol/host.h"

namespace quorvex::win {

// The chosen full path (UTF-8), or none when the dialog was cancelled.
std::optional<std::string> RunFileDialog(HWND owner, const FileDialogRequest& request);

}  // namespace quorvex::win
