// An ESC kind as the user reads it: its number and what it drives, in the
// window's language.
#pragma once

#include <cstdint>
#include <string>

#include "i18n/language_file.h"

namespace quorvex {

// "kind 3 (car with turbo)"; "kind 7" for a kind the tool does not know.
// English where texts lacks the keys.
std::string KindText(const LanguageFile& texts, std::uint8_t kind);

}  // namespace quorvex
