/*
 * Words an ESC kind as its number with a name, taking the language file's name first, then the
 * built-in one.
 */
#include "app/presenter/kind_texts.h"

#include <vector>

#include "app/presenter/outcome_reporter.h"
#include "base/frames.h"

namespace quorvex {

std::string KindText(const LanguageFile& texts, std::uint8_t kind) {
    const std::string number = std::to_string(kind);
    std::string name;
    const std::vector<std::string> names = SplitItemTexts(texts.Text("kindNames"));
    // Names count from kind 1, so kind 3 takes names[2]; kind 0 is kept out before the
    // subtraction, and an empty name falls through to the built-in range.
    if (kind >= 1 && kind <= names.size() && !names[kind - 1].empty()) {
        name = names[kind - 1];
    } else if (kind >= ESC_AIR && kind <= ESC_MULTI) {
        name = EscKindName(kind);
    }
    if (name.empty()) {
        const std::string alone = texts.Text("kindNumber");
        return FillText(alone.empty() ? "kind %1" : alone, {number});
    }
    const std::string named = texts.Text("kindNamed");
    return FillText(named.empty() ? "kind %1 (%2)" : named, {number, name});
}

}  // namespace quorvex
