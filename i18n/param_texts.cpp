// The parameter rows' captions and items, read from the section that belongs
// to the connected ESC kind and the language (panel/language_file_panel.h
// puts them on the panel).
#include <cstddef>
#include <string>

#include "i18n/language_file.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

// The air and multirotor kinds have a section per language; the Chinese
// ones came later, so an entry they lack is read from the English one.
constexpr const char* kAirSection = "air_field_E";
constexpr const char* kAirSectionChinese = "air_field_C";
constexpr const char* kMultiSection = "muti_field_E";
constexpr const char* kMultiSectionChinese = "muti_field_C";

bool IsAirKind(std::uint8_t kind) { return kind == 1 || kind == 4; }

// Rows of as many kinds (or turbo rules) are kept built for one language.
constexpr std::size_t kBuiltRowsKept = 8;

bool IsLanguageSection(std::uint8_t kind) { return !IsAirKind(kind) && kind != 5; }

std::string ReadParamText(const LanguageFile& language, std::uint8_t kind,
                          const std::string& key) {
    const char* section = ParamSection(kind, language.LangFlag());
    std::string text = language.Read(section, key);
    const char* fallback = ParamFallbackSection(kind, language.LangFlag());
    if (text.empty() && fallback != nullptr) text = language.Read(fallback, key);
    return text;
}

}  // namespace

// The turbo lists follow a parameter reply of the turbo kind's length.
bool IsTurboReply(std::uint8_t paramReplyLength) {
    return paramReplyLength == 14 || paramReplyLength == 16;
}

bool UsesTurboLists(std::uint8_t kind, std::uint8_t paramReplyLength) {
    // The language flag does not change whether the section is a language one.
    return IsLanguageSection(kind) && IsTurboReply(paramReplyLength);
}

bool FindParamListTexts(ParamId id, ParamListTexts& texts) {
    const ParamList* list = FindParamList(id);
    if (list == nullptr) return false;
    texts = {list->itemsKey, list->turboItemsKey};
    return true;
}

const char* ParamSection(std::uint8_t kind, std::uint8_t langFlag) {
    const bool chinese = langFlag == 1;
    if (IsAirKind(kind)) return chinese ? kAirSectionChinese : kAirSection;
    if (kind == 5) return chinese ? kMultiSectionChinese : kMultiSection;
    return chinese ? "chinese" : "english";
}

const char* ParamFallbackSection(std::uint8_t kind, std::uint8_t langFlag) {
    if (langFlag != 1) return nullptr;
    if (IsAirKind(kind)) return kAirSection;
    if (kind == 5) return kMultiSection;
    return nullptr;  // the car kinds' sections have been translated from the start
}

std::vector<std::string> SplitItemTexts(const std::string& text) {
    std::vector<std::string> items;
    std::size_t from = 0, separator;
    while ((separator = text.find('|', from)) != std::string::npos) {
        items.push_back(text.substr(from, separator - from));
        from = separator + 1;
    }
    items.push_back(text.substr(from));
    return items;
}

std::vector<ParamRowText> ParamRowTexts(const LanguageFile& language, std::uint8_t kind,
                                        std::uint8_t paramReplyLength) {
    const bool turbo = UsesTurboLists(kind, paramReplyLength);
    if (!language.loaded_) language.LoadFiles();
    std::vector<LanguageFile::BuiltRows>& built = language.builtRows_;
    // Rows of other files, or of the other language, are of no use any more.
    if (!built.empty() && (built.front().texts != language.texts_ || built.front().fallback != language.fallback_ ||
                           built.front().langFlag != language.langFlag_)) {
        built.clear();
    }
    for (const LanguageFile::BuiltRows& b : built) {
        if (b.kind == kind && b.turbo == turbo) return b.rows;
    }

    const unsigned mask = IsAirKind(kind) ? kAirTexts : kind == 5 ? kMultiTexts : kCarTexts;
    std::vector<ParamRowText> rows;
    for (const ParamList& row : ParamLists()) {
        if ((row.sections & mask) == 0) continue;
        const char* itemsKey = (turbo && row.turboItemsKey) ? row.turboItemsKey : row.itemsKey;
        rows.push_back({row.id, ReadParamText(language, kind, row.labelKey),
                        SplitItemTexts(ReadParamText(language, kind, itemsKey))});
    }
    if (built.size() >= kBuiltRowsKept) built.erase(built.begin());
    built.push_back({language.texts_, language.fallback_, language.langFlag_, kind, turbo, rows});
    return rows;
}

}  // namespace quorvex
