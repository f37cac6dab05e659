// What the status line says about each link situation, and what a command
// refused for want of a box or an ESC says: what is wrong and what to do,
// in the window's language.  The advice for a box that may not be opened is
// the platform's (link_words_<platform>.cpp).
#pragma once

#include <string>

#include "protocol/link_situation.h"
#include "protocol/session_language.h"

namespace quorvex {

// The words for report; "" for the situations that need none (a box being
// opened, the first polls, an ESC that answers).
std::string LinkSituationText(const SessionLanguage& language, const LinkReport& report);
// The same in the built-in English, for the command line.
std::string LinkSituationEnglish(const LinkReport& report);
// The "not connected" message followed by the words for report.
std::string NotConnectedText(const SessionLanguage& language, const LinkReport& report);

// The platform's key for a box that may not be opened, and its English text
// for a language file without it; "%1" stands for the reason.
struct OpenAdvice {
    const char* key;
    const char* english;
};
OpenAdvice PlatformOpenAdvice();

}  // namespace quorvex
