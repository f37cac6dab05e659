// Settings of the application shell that the maker may change: the About
// box's texts and the name of the single-instance socket.
#pragma once

namespace quorvex::app {

inline constexpr char kProductName[] = "Tarnwell";
inline constexpr char kCopyrightLine[] = "Copyright (C) 2024 Tarnwell Electronics. All rights reserved.";
// Shown as the About box's link and opened when it is clicked: one value.
inline constexpr char kMakerWebAddress[] = "https://www.tarnwell.example/";

// A running instance listens on a local socket named this prefix plus the user's name.
inline constexpr char kInstanceMarker[] = "wendrastoke";

}  // namespace quorvex::app
