/*
 * Builds a list caption from one of three templates, chosen by what the entry holds. The language
 * file's text passes through OrDefault with the built-in English as fallback, then FillText puts
 * in the values in %1, %2, %3 order.
 */
#include "app/presenter/set_choice_texts.h"

#include "app/presenter/kind_texts.h"
#include "app/presenter/outcome_reporter.h"
#include "i18n/default_texts.h"

namespace quorvex {
namespace {

constexpr DefaultText kDefaults[] = {
    {"setChoiceSaved", "%1 — %2, saved %3"},
    {"setChoiceKind", "%1 — %2"},
    {"setChoiceUnreadable", "%1 — not a set this tool can read"},
};

std::string TextOf(const LanguageFile& texts, const char* key) {
    return OrDefault(texts.Text(key), key, kDefaults);
}

}  // namespace

std::string SetChoiceText(const LanguageFile& texts, const NamedSetEntry& entry) {
    // Tested first, so an unreadable entry's kind and time play no part.
    if (!entry.readable) return FillText(TextOf(texts, "setChoiceUnreadable"), {entry.name});
    const std::string kind = KindText(texts, entry.kind);
    if (entry.time.empty()) return FillText(TextOf(texts, "setChoiceKind"), {entry.name, kind});
    return FillText(TextOf(texts, "setChoiceSaved"), {entry.name, kind, entry.time});
}

}  // namespace quorvex
