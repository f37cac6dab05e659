// The words of the File menu's named sets and of "write this set to each ESC
// connected next": the entries' captions, the questions and the outcomes,
// from the language file, with English ones built in.
#pragma once

#include <string>

#include "i18n/language_file.h"

namespace quorvex {

// The text of key in the window's language, else its built-in English, else key.
std::string NamedSetText(const LanguageFile& texts, const char* key);
// The text of key for count things: its "_one" variant for one where the
// language has it.
std::string NamedSetCountText(const LanguageFile& texts, const char* key, long long count);

// The four entries' captions with their access keys (apart from those of
// the File menu's own entries); count, when not empty, follows the last in
// brackets.
struct NamedSetsCaptions {
    std::string save, apply, remove, each;
};
NamedSetsCaptions NamedSetsCaptionsOf(const LanguageFile& texts, const std::string& count);

}  // namespace quorvex
