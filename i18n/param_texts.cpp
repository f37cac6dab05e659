// The parameter labels and value lists of the panel, filled from the section
// that belongs to the connected ESC kind and the language.
#include <string>

#include "i18n/language_file.h"
#include "i18n/language_file_panel.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

constexpr const char* kAirSection = "air_field_E";
constexpr const char* kMultiSection = "muti_field_E";

bool IsLanguageSection(const std::string& section) {
    return section != kAirSection && section != kMultiSection;
}

}  // namespace

// The turbo lists follow a parameter reply of the turbo kind's length.
bool IsTurboReply(std::uint8_t paramReplyLength) {
    return paramReplyLength == 14 || paramReplyLength == 16;
}

bool UsesTurboLists(std::uint8_t kind, std::uint8_t paramReplyLength) {
    // The language flag does not change whether the section is a language one.
    return IsLanguageSection(ParamSection(kind, 0)) && IsTurboReply(paramReplyLength);
}

bool FindParamListTexts(int listId, ParamListTexts& texts) {
    const PanelList* list = FindPanelList(listId);
    if (list == nullptr) return false;
    texts = {list->label, list->itemsKey, list->turboItemsKey};
    return true;
}

const char* ParamSection(std::uint8_t kind, std::uint8_t langFlag) {
    switch (kind) {
    case 1:
    case 4:
        return kAirSection;
    case 5:
        return kMultiSection;
    default:
        return langFlag == 1 ? "chinese" : "english";
    }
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

void SplitItems(std::string text, ControlView& view, int listId) {
    view.ListClear(listId);
    for (const std::string& item : SplitItemTexts(text)) view.ListAppend(listId, item);
}

std::vector<ParamRowText> ParamRowTexts(const LanguageFile& language, std::uint8_t kind,
                                        std::uint8_t paramReplyLength) {
    const std::string section = ParamSection(kind, language.LangFlag());
    const unsigned mask = section == kAirSection     ? kAirTexts
                          : section == kMultiSection ? kMultiTexts
                                                     : kCarTexts;
    const bool turbo = UsesTurboLists(kind, paramReplyLength);
    std::vector<ParamRowText> rows;
    for (const PanelList& row : PanelLists()) {
        if ((row.sections & mask) == 0) continue;
        const char* itemsKey = (turbo && row.turboItemsKey) ? row.turboItemsKey : row.itemsKey;
        rows.push_back({row.label, row.list, language.Read(section, row.labelKey),
                        SplitItemTexts(language.Read(section, itemsKey))});
    }
    return rows;
}

void FillParamTexts(const LanguageFile& language, ControlView& view, std::uint8_t kind,
                    std::uint8_t paramReplyLength) {
    for (const ParamRowText& row : ParamRowTexts(language, kind, paramReplyLength)) {
        view.SetText(row.labelId, row.label);
        view.ListClear(row.listId);
        for (const std::string& item : row.items) view.ListAppend(row.listId, item);
    }
}

}  // namespace quorvex
