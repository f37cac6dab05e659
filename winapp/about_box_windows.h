// The About box: the product, the program's version, the copyright line,
// the maker's web address (a click opens it) and the HID library's version,
// in the language in force; modal to owner.  Placed in units of 2 pixels at
// 96 dpi, as the Qt window's box is.
#pragma once

#include <windows.h>

#include <functional>

#include "app/presenter/about_texts.h"

namespace quorvex::win {

// The box's controls.
enum AboutControl {
    kAboutProduct = 1060,
    kAboutCopyright = 1061,
    kAboutLink = 1059,
    kAboutLibraryVersion = 1000,
    kAboutVersion = 1062,
    kAboutOk = IDOK,
};

// chinese: the texts are drawn in the Chinese face.  shown: called with the
// box once its controls exist (tests read and close it).
void RunAboutBox(HWND owner, const AboutTexts& texts, int dpi, bool chinese,
                 const std::function<void(HWND box)>& shown = {});

}  // namespace quorvex::win
