// The parameter labels and value lists of the panel, filled from the section
// that belongs to the connected ESC kind and the language.
#include <array>
#include <string>

#include "i18n/language_file.h"
#include "params/control_ids.h"

namespace quorvex {
namespace {

constexpr const char* kAirSection = "air_field_E";
constexpr const char* kMultiSection = "muti_field_E";

// Which sections name a row.
enum SectionMask : unsigned { kAir = 1, kMulti = 2, kLanguage = 4 };

struct ParamRow {
    const char* labelKey;
    int labelId;
    const char* itemsKey;
    const char* turboItemsKey;  // read instead in a language section after a turbo reply
    int listId;
    unsigned sections;
};

// In fill order; a section skips the rows it does not name.
constexpr std::array<ParamRow, 15> kRows{{
    {"lowVolLab", ids::kCutoffLabel, "lowVolitems", nullptr, ids::kCutoffList, kAir | kMulti | kLanguage},
    {"brakelab", ids::kBrakeLabel, "brakeitems", nullptr, ids::kBrakeList, kAir | kMulti | kLanguage},
    {"runmodeLab", ids::kRunModeLabel, "runmodeitems", nullptr, ids::kRunModeList, kAir | kMulti | kLanguage},
    {"dragbrakeLab", ids::kDragBrakeLabel, "dragbrakeitems", nullptr, ids::kDragBrakeList,
     kAir | kMulti | kLanguage},
    {"motortimingLab", ids::kMotorTimingLabel, "motortimingitems", "motortimingitemsTurbo",
     ids::kMotorTimingList, kAir | kMulti | kLanguage},
    {"throttleForLab", ids::kThrottleLimitLabel, "throttleForitems", nullptr, ids::kThrottleLimitList,
     kAir | kMulti | kLanguage},
    {"throttleRevLab", ids::kThrottlePercentLabel, "throttleRevitems", nullptr, ids::kThrottlePercentList,
     kAir | kMulti | kLanguage},
    {"startAccLab", ids::kStartAccLabel, "startAccitems", "startAccitemsTurbo", ids::kStartAccList,
     kAir | kMulti | kLanguage},
    {"neutralRanLab", ids::kNeutralLabel, "neutralRanitems", nullptr, ids::kNeutralList,
     kAir | kMulti | kLanguage},
    {"MotorDirLab", ids::kMotorDirLabel, "MotorDirItems", nullptr, ids::kMotorDirList,
     kAir | kMulti | kLanguage},
    {"turbotiming", ids::kTurboTimingLabel, "turbotimingItems", nullptr, ids::kTurboTimingList,
     kAir | kMulti | kLanguage},
    {"Airbec", ids::kBecLabel, "AirbecItems", nullptr, ids::kBecList, kAir | kMulti},
    {"boostStartRpm", ids::kBoostRpmLabel, "boostStartRpmItems", nullptr, ids::kBoostRpmList, kLanguage},
    {"turboDelay", ids::kTurboDelayLabel, "turboDelayItems", nullptr, ids::kTurboDelayList, kLanguage},
    {"battTypeLab", ids::kBattTypeLabel, "battTypeItems", nullptr, ids::kBattTypeList, kMulti | kLanguage},
}};

bool IsLanguageSection(const std::string& section) {
    return section != kAirSection && section != kMultiSection;
}

}  // namespace

// The turbo lists follow a parameter reply of the turbo kind's length.
bool IsTurboReply(std::uint8_t paramReplyLength) {
    return paramReplyLength == 14 || paramReplyLength == 16;
}

bool UsesTurboLists(std::uint8_t escType, std::uint8_t paramReplyLength) {
    // The language flag does not change whether the section is a language one.
    return IsLanguageSection(ParamSection(escType, 0)) && IsTurboReply(paramReplyLength);
}

bool FindParamListTexts(int listId, ParamListTexts& texts) {
    for (const ParamRow& row : kRows) {
        if (row.listId != listId) continue;
        texts = {row.labelId, row.itemsKey, row.turboItemsKey};
        return true;
    }
    return false;
}

const char* ParamSection(std::uint8_t escType, std::uint8_t langFlag) {
    switch (escType) {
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

std::vector<ParamRowText> ParamRowTexts(const LanguageFile& language, std::uint8_t escType,
                                        std::uint8_t paramReplyLength) {
    const std::string section = ParamSection(escType, language.LangFlag());
    const unsigned mask = section == kAirSection ? kAir : section == kMultiSection ? kMulti : kLanguage;
    const bool turbo = UsesTurboLists(escType, paramReplyLength);
    std::vector<ParamRowText> rows;
    for (const ParamRow& row : kRows) {
        if ((row.sections & mask) == 0) continue;
        const char* itemsKey = (turbo && row.turboItemsKey) ? row.turboItemsKey : row.itemsKey;
        rows.push_back({row.labelId, row.listId, language.Read(section, row.labelKey),
                        SplitItemTexts(language.Read(section, itemsKey))});
    }
    return rows;
}

void FillParamTexts(const LanguageFile& language, ControlView& view, std::uint8_t escType,
                    std::uint8_t paramReplyLength) {
    for (const ParamRowText& row : ParamRowTexts(language, escType, paramReplyLength)) {
        view.SetText(row.labelId, row.label);
        view.ListClear(row.listId);
        for (const std::string& item : row.items) view.ListAppend(row.listId, item);
    }
}

}  // namespace quorvex
