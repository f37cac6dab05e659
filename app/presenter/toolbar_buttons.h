// The toolbar's six buttons of both windows: picture file, command and the
// built-in tool tip.
#pragma once

#include <span>
#include <string>

namespace quorvex {

struct ToolbarButton {
    const char* pictureFile;  // under "<base>/res/"
    int command;
};

// Left to right.  ImportData.bmp sits on Export Data and ExportData.bmp on Import Data.
std::span<const ToolbarButton> ToolbarButtons();

// Tool tip of a command from the built-in string table: the entry's text after
// its first line break (all of it without one), at most 79 characters; "" for
// id 0 and commands without an entry.
std::string BuiltInToolTip(int command);

}  // namespace quorvex
