// The history list's words: what each kept write changed, value by value,
// and the question before one is written back, in the window's language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/settings_history.h"
#include "i18n/language_file.h"

namespace quorvex {

// The values that differ between two parameter replies of kind, each as
// "Brake Force 62.5% → 75%", at most shown of them and how many more;
// "no value changed" when none does; "" when either reply is not one of
// kind's (empty, another length, a kind without parameters).
std::string ValuesChangeText(const LanguageFile& texts, std::uint8_t kind,
                             const std::vector<std::uint8_t>& from, const std::vector<std::uint8_t>& to,
                             std::int32_t gearingMax, std::size_t shown = 3);

// What the write an entry was kept before changed: its set before against
// the set read back after it (what it sent when no read-back came); "" for
// an entry that holds no set before or cannot be read.
std::string HistoryRowChange(const LanguageFile& texts, const HistoryItem& item, std::int32_t gearingMax);

// The question before item is written back onto an ESC holding now: when
// it was kept and what writing it back changes.
std::string WriteBackQuestion(const LanguageFile& texts, const HistoryItem& item,
                              const std::vector<std::uint8_t>& now, std::int32_t gearingMax);

}  // namespace quorvex
