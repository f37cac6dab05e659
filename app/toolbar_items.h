// The toolbar's six buttons as Qt pictures and tips.
#pragma once

#include <QImage>
#include <QString>
#include <span>
#include <vector>

#include "app/presenter/toolbar_buttons.h"

namespace quorvex::app {

// The table both windows share (app/presenter/toolbar_buttons.h).
using quorvex::ToolbarButton;
using quorvex::ToolbarButtons;

// Tool tip of a command from the built-in string table: the entry's text after
// its first line break (all of it without one), at most 79 characters; "" for
// id 0 and commands without an entry.
QString ToolTipText(int command);

// Loads the six pictures in button order from folder (which ends in "/res/"),
// light grey (192,192,192) turned transparent.  A file that cannot be loaded
// adds nothing, so the later pictures move up one place.
std::vector<QImage> LoadToolbarPictures(const QString& folder);

}  // namespace quorvex::app
