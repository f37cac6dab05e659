#include "params/param_table.h"

#include <array>

#include "base/frames.h"
#include "panel/control_ids.h"

namespace quorvex {
namespace {

using namespace ids;

constexpr unsigned kAllTexts = kCarTexts | kAirTexts | kMultiTexts;

// In fill order.  The .cfg file keeps the positions of all fifteen lists,
// whatever the kind: its offsets are the lists', not one kind's parameters'.
constexpr PanelList kPanelLists[] = {
    {kCutoffList, kCutoffLabel, "lowVolLab", "lowVolitems", nullptr, 5, kAllTexts},
    {kBrakeList, kBrakeLabel, "brakelab", "brakeitems", nullptr, 3, kAllTexts},
    {kRunModeList, kRunModeLabel, "runmodeLab", "runmodeitems", nullptr, 2, kAllTexts},
    {kDragBrakeList, kDragBrakeLabel, "dragbrakeLab", "dragbrakeitems", nullptr, 4, kAllTexts},
    {kMotorTimingList, kMotorTimingLabel, "motortimingLab", "motortimingitems",
     "motortimingitemsTurbo", 0, kAllTexts},
    {kThrottleLimitList, kThrottleLimitLabel, "throttleForLab", "throttleForitems", nullptr, 6,
     kAllTexts},
    {kThrottlePercentList, kThrottlePercentLabel, "throttleRevLab", "throttleRevitems", nullptr, 7,
     kAllTexts},
    {kStartAccList, kStartAccLabel, "startAccLab", "startAccitems", "startAccitemsTurbo", 1,
     kAllTexts},
    {kNeutralList, kNeutralLabel, "neutralRanLab", "neutralRanitems", nullptr, 9, kAllTexts},
    {kMotorDirList, kMotorDirLabel, "MotorDirLab", "MotorDirItems", nullptr, 8, kAllTexts},
    {kTurboTimingList, kTurboTimingLabel, "turbotiming", "turbotimingItems", nullptr, 11, kAllTexts},
    {kBecList, kBecLabel, "Airbec", "AirbecItems", nullptr, 14, kAirTexts | kMultiTexts},
    {kBoostRpmList, kBoostRpmLabel, "boostStartRpm", "boostStartRpmItems", nullptr, 12, kCarTexts},
    {kTurboDelayList, kTurboDelayLabel, "turboDelay", "turboDelayItems", nullptr, 13, kCarTexts},
    {kBattTypeList, kBattTypeLabel, "battTypeLab", "battTypeItems", nullptr, 10,
     kCarTexts | kMultiTexts},
};

// A list parameter: keys and file offset are its list's.
ParamSpec List(const char* name, int replyByte, int listId, ParamConv conv, int items,
               std::uint8_t defaultByte) {
    const PanelList* list = FindPanelList(listId);
    return {name,          ParamForm::List, listId,        list->label,
            replyByte,     conv,            list->labelKey, list->itemsKey,
            list->turboItemsKey, list->fileOffset, 0,       items - 1,
            1,             items,           {defaultByte, 0}};
}

// A number field stands under the caption of the list whose place it takes.
ParamSpec Field(const char* name, ParamForm form, int control, int underList, int replyByte,
                ParamConv conv, const char* key, ParamRange range,
                std::array<std::uint8_t, 2> defaults) {
    const PanelList* list = FindPanelList(underList);
    return {name,      form,        control,     list->label, replyByte,     conv,
            list->labelKey, key,    nullptr,     -1,          range.low,     range.high,
            range.step, 0,          {defaults[0], defaults[1]}};
}

// The speed's high end is the calculator's maximum, known only at run time.
ParamSpec Speed(int replyByte) {
    return Field("speed", ParamForm::Speed, kSpeedField, kThrottlePercentList, replyByte,
                 ParamConv::SpeedRatio, "speed", {0, 0, 1}, {0x0C, 0x0C});
}

std::vector<ParamSpec> CarParams(bool turbo) {
    std::vector<ParamSpec> rows{
        List("timing", 0, kMotorTimingList, ParamConv::Index, turbo ? 11 : 9, turbo ? 6 : 3),
        List("start-mode", 1, kStartAccList, ParamConv::Index, turbo ? 9 : 4, 2),
        List("running-mode", 2, kRunModeList, ParamConv::Index, 3, 1),
        List("brake", 3, kBrakeList, ParamConv::Index, 8, 4),
        List("drag-brake", 4, kDragBrakeList, ParamConv::Index, 14, 0),
        List("cutoff", 5, kCutoffList, ParamConv::Index, 5, 2),
        List("throttle-limit", 6, kThrottleLimitList, ParamConv::Index, 5, 4),
        List("reverse-force", 7, kThrottlePercentList, ParamConv::Index, 4, 1),
        List("direction", 8, kMotorDirList, ParamConv::Index, 2, 0),
        List("neutral", 9, kNeutralList, ParamConv::Index, 5, 2),
        List("battery", 10, kBattTypeList, ParamConv::Index, 2, 1),
    };
    if (turbo) {
        // The boost start RPM is sent before the turbo timing.
        rows.push_back(List("boost-rpm", 11, kBoostRpmList, ParamConv::Index, 8, 4));
        rows.push_back(List("turbo-timing", 12, kTurboTimingList, ParamConv::Index, 11, 5));
        rows.push_back(List("turbo-delay", 13, kTurboDelayList, ParamConv::Index, 9, 4));
    }
    return rows;
}

std::vector<ParamSpec> AirParams(bool bec) {
    std::vector<ParamSpec> rows{
        List("brake", 0, kBrakeList, ParamConv::Index, 4, 0),
        List("neutral", 1, kNeutralList, ParamConv::Index, 3, 1),
        // Fixed wing or one of the helicopter modes.
        List("flight-mode", 2, kRunModeList, ParamConv::Index, 3, 0),
        List("drag-brake", 3, kDragBrakeList, ParamConv::AirDragBrake, 11, 4),
        List("timing", 4, kMotorTimingList, ParamConv::PlusOne, 5, 3),
        List("start-mode", 5, kStartAccList, ParamConv::PlusOne, 3, 1),
        List("cutoff", 6, kCutoffList, ParamConv::Index, 4, 1),
        List("direction", 7, kMotorDirList, ParamConv::PlusOne, 2, 1),
        List("throttle-limit", 8, kThrottleLimitList, ParamConv::PlusOne, 5, 1),
        Speed(9),
    };
    if (bec) rows.push_back(List("bec", 11, kBecList, ParamConv::Index, 4, 0));
    return rows;
}

std::vector<ParamSpec> MultiParams() {
    return {
        List("active-braking", 0, kBrakeList, ParamConv::MultiBraking, 4, 3),
        List("start-mode", 1, kStartAccList, ParamConv::PlusOne, 3, 1),
        List("drag-brake", 2, kDragBrakeList, ParamConv::PlusOne, 4, 1),
        List("throttle-limit", 3, kThrottleLimitList, ParamConv::PlusOne, 4, 1),
        // Only values the end-point byte stores exactly.
        Field("low-end", ParamForm::LowEnd, kLowEndField, kMotorDirList, 4, ParamConv::EndPoint,
              "low_end_point", {1000, 1148, 4}, {0x19, 0}),
        Field("high-end", ParamForm::HighEnd, kHighEndField, kNeutralList, 5, ParamConv::EndPoint,
              "high_end_point", {1820, 2020, 4}, {0xE4, 0}),
    };
}

constexpr std::uint8_t kKinds[] = {ESC_AIR, ESC_CAR, ESC_CAR_TURBO, ESC_AIR_BEC, ESC_MULTI};

}  // namespace

std::span<const PanelList> PanelLists() { return kPanelLists; }

const PanelList* FindPanelList(int listId) {
    for (const PanelList& list : kPanelLists)
        if (list.list == listId) return &list;
    return nullptr;
}

const std::vector<ParamSpec>& ParamTable(std::uint8_t kind) {
    static const std::array<std::vector<ParamSpec>, 6> kByKind{
        std::vector<ParamSpec>{}, AirParams(false), CarParams(false),
        CarParams(true),          AirParams(true),  MultiParams()};
    return kind < kByKind.size() ? kByKind[kind] : kByKind[0];
}

std::span<const std::uint8_t> TableKinds() { return kKinds; }

int ByteCount(const ParamSpec& spec) { return spec.conv == ParamConv::SpeedRatio ? 2 : 1; }

ParamRange RangeOf(const ParamSpec& spec, std::int32_t gearingMax) {
    if (spec.form == ParamForm::Speed) return {spec.low, gearingMax, spec.step};
    return {spec.low, spec.high, spec.step};
}

const ParamSpec* FindParamByControl(std::uint8_t kind, int control) {
    for (const ParamSpec& spec : ParamTable(kind))
        if (spec.control == control) return &spec;
    return nullptr;
}

const ParamSpec* FindParamByName(std::uint8_t kind, const std::string& name) {
    for (const ParamSpec& spec : ParamTable(kind))
        if (name == spec.name) return &spec;
    return nullptr;
}

}  // namespace quorvex
