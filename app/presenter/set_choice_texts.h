// The entries of the Apply Set and Delete Set lists: each set's name with
// the kind of ESC it is for and when it was saved, in the window's language.
#pragma once

#include <string>

#include "files/named_sets.h"
#include "i18n/language_file.h"

namespace quorvex {

// "race — kind 2 (car), saved 2026-12-31 06:40"; without the time when it
// is unknown; a file that holds no parameter set says so after its name.
std::string SetChoiceText(const LanguageFile& texts, const NamedSetEntry& entry);

}  // namespace quorvex
