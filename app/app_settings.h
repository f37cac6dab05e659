// Settings of the application shell that the maker may change: the About
// box's texts and the name of the single-instance socket.
#pragma once

#include "app/presenter/about_texts.h"

namespace quorvex::app {

// The About box's texts, shared with the Win32 window.
using quorvex::kCopyrightLine;
using quorvex::kMakerWebAddress;
using quorvex::kProductName;

// A running instance listens on a local socket named this prefix plus the user's name.
inline constexpr char kInstanceMarker[] = "wendrastoke";

}  // namespace quorvex::app
