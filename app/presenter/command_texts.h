// The texts of the commands beyond the menu's original captions: the Exit
// entry and the toolbar's tool tips, from the language file.
#pragma once

#include "panel/control_view.h"

namespace quorvex {

class LanguageFile;

// Sets them from the current language's section.  A key an older language
// file lacks leaves the built-in English text.
void ApplyCommandTexts(const LanguageFile& texts, ControlView& view);

}  // namespace quorvex
