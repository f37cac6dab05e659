// The buttons of the window's own small dialogs (a name, a list) in the
// window's language, for views whose toolkit does not translate its own.
#pragma once

#include <string>

#include "i18n/language_file.h"

namespace quorvex {

struct DialogButtonTexts {
    std::string ok, cancel;
};

DialogButtonTexts DialogButtonTextsOf(const LanguageFile& texts);

}  // namespace quorvex
