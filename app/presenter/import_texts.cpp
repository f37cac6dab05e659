/*
 * Words the message for an import that left lists of the panel without a choice. EmptiedListsText
 * describes each list, joins the descriptions, and puts them with the path into a lead sentence
 * that agrees with the number of lists. A text the language file lacks comes from the English
 * defaults.
 */
#include "app/presenter/import_texts.h"

#include <string_view>

#include "app/presenter/outcome_reporter.h"
#include "i18n/default_texts.h"

namespace quorvex {
namespace {

constexpr DefaultText kDefaults[] = {
    {"importEmptied", "Loaded %1, but the file holds no item this ESC has for %2: those lists are "
                      "left empty. Choose a value in each before you press Send Setting."},
    {"importEmptied_one", "Loaded %1, but the file holds no item this ESC has for %2: that list is "
                          "left empty. Choose a value in it before you press Send Setting."},
    {"importBeyond", "%1 (the file gives item %2; the list has %3)"},
    {"importNoItem", "%1 (the file gives none)"},
};

// The call is qualified because this one-argument function hides the namespace's own of the same
// name.
std::string DefaultOf(const std::string& key) { return quorvex::DefaultOf(key, kDefaults); }

std::string TextOf(const LanguageFile& texts, const std::string& key) {
    const std::string text = texts.Text(key);
    return text.empty() ? DefaultOf(key) : text;
}

}  // namespace

std::string EmptiedListsText(const LanguageFile& texts, const std::string& path,
                             const std::vector<EmptiedListShown>& lists) {
    if (lists.empty()) return {};
    std::string named;
    const std::string separator = texts.LangFlag() == 1 ? "、" : ", ";
    // Positions count from 0 in the data: position 4 in a list of 4 items reads "the file gives
    // item 5; the list has 4". A negative position takes the wording without numbers.
    for (const EmptiedListShown& list : lists) {
        // Items count from 1 for the user; 0xFF in the file is no item at all.
        const std::string one =
            list.position < 0
                ? FillText(TextOf(texts, "importNoItem"), {list.caption})
                : FillText(TextOf(texts, "importBeyond"),
                           {list.caption, std::to_string(list.position + 1), std::to_string(list.items)});
        named += (named.empty() ? "" : separator) + one;
    }
    const long long count = static_cast<long long>(lists.size());
    std::string lead = texts.CountText("importEmptied", count);
    // CountKey picks the form for the count here too, so a single list is not spoken of in the
    // plural when the default steps in.
    if (lead.empty()) lead = DefaultOf(CountKey("importEmptied", count));
    return FillText(lead, {path, named});
}

}  // namespace quorvex
