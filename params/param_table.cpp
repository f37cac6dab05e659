/*
 * Describes the parameters of each ESC kind: reply position, conversion, default bytes, range and
 * text keys. kParamLists holds what a list has in common across kinds, and List and Field copy
 * from it into the ParamSpec rows that CarParams, AirParams and MultiParams assemble. ParamTable
 * builds these rows once and keeps them, and the lookups scan them and return pointers into them.
 * Default bytes are stored as sent, so a default must be read through its conv to get a list
 * position.
 */
#include "params/param_table.h"

#include <array>

#include "base/frames.h"

namespace quorvex {
namespace {

using enum ParamId;

constexpr unsigned kAllTexts = kCarTexts | kAirTexts | kMultiTexts;

// In fill order.  The .cfg file keeps the positions of all fifteen lists,
// whatever the kind: its offsets are the lists', not one kind's parameters'.
constexpr ParamList kParamLists[] = {
    {Cutoff, "lowVolLab", "lowVolitems", nullptr, 5, kAllTexts},
    {Brake, "brakelab", "brakeitems", nullptr, 3, kAllTexts},
    {RunMode, "runmodeLab", "runmodeitems", nullptr, 2, kAllTexts},
    {DragBrake, "dragbrakeLab", "dragbrakeitems", nullptr, 4, kAllTexts},
    {MotorTiming, "motortimingLab", "motortimingitems", "motortimingitemsTurbo", 0, kAllTexts},
    {ThrottleLimit, "throttleForLab", "throttleForitems", nullptr, 6, kAllTexts},
    {ThrottlePercent, "throttleRevLab", "throttleRevitems", nullptr, 7, kAllTexts},
    {StartMode, "startAccLab", "startAccitems", "startAccitemsTurbo", 1, kAllTexts},
    {Neutral, "neutralRanLab", "neutralRanitems", nullptr, 9, kAllTexts},
    {MotorDirection, "MotorDirLab", "MotorDirItems", nullptr, 8, kAllTexts},
    {TurboTiming, "turbotiming", "turbotimingItems", nullptr, 11, kAllTexts},
    {Bec, "Airbec", "AirbecItems", nullptr, 14, kAirTexts | kMultiTexts},
    {BoostRpm, "boostStartRpm", "boostStartRpmItems", nullptr, 12, kCarTexts},
    {TurboDelay, "turboDelay", "turboDelayItems", nullptr, 13, kCarTexts},
    {BatteryType, "battTypeLab", "battTypeItems", nullptr, 10, kCarTexts | kMultiTexts},
};

// A list parameter: keys and file offset are its list's.
ParamSpec List(const char* name, int replyByte, ParamId id, ParamConv conv, int items,
               std::uint8_t defaultByte) {
    // The result is used without a null check, so id must have a row in kParamLists; Speed, LowEnd
    // and HighEnd have none. The range follows from the item count: 9 items allow positions 0 to
    // 8.
    const ParamList* list = FindParamList(id);
    return {name,          ParamForm::List, id,            id,
            replyByte,     conv,            list->labelKey, list->itemsKey,
            list->turboItemsKey, list->fileOffset, 0,       items - 1,
            1,             items,           {defaultByte, 0}};
}

// A number field stands under the caption of the list whose place it takes.
ParamSpec Field(const char* name, ParamForm form, ParamId id, ParamId underList, int replyByte,
                ParamConv conv, const char* key, ParamRange range,
                std::array<std::uint8_t, 2> defaults) {
    // Only the caption key comes from the list; the field's own key takes the place of the items
    // key. The file offset of -1 and the item count of 0 mark that a number has neither a place in
    // the file nor items.
    const ParamList* list = FindParamList(underList);
    return {name,      form,        id,          underList,   replyByte,     conv,
            list->labelKey, key,    nullptr,     -1,          range.low,     range.high,
            range.step, 0,          {defaults[0], defaults[1]}};
}

// The speed's high end is the calculator's maximum, known only at run time.
ParamSpec SpeedParam(int replyByte) {
    // The high end of 0 is filled in by RangeOf. The default bytes 0x0C, 0x0C are ratio 204 of
    // 255, which is 80 % of whatever the maximum is.
    return Field("speed", ParamForm::Speed, Speed, ThrottlePercent, replyByte,
                 ParamConv::SpeedRatio, "speed", {0, 0, 1}, {0x0C, 0x0C});
}

// Both car kinds share reply bytes 0 to 10. The turbo kind differs there in the timing and start
// mode lists, which have more items, and in the timing's default; its three extra parameters
// follow at bytes 11 to 13.
std::vector<ParamSpec> CarParams(bool turbo) {
    std::vector<ParamSpec> rows{
        List("timing", 0, MotorTiming, ParamConv::Index, turbo ? 11 : 9, turbo ? 6 : 3),
        List("start-mode", 1, StartMode, ParamConv::Index, turbo ? 9 : 4, 2),
        List("running-mode", 2, RunMode, ParamConv::Index, 3, 1),
        List("brake", 3, Brake, ParamConv::Index, 8, 4),
        List("drag-brake", 4, DragBrake, ParamConv::Index, 14, 0),
        List("cutoff", 5, Cutoff, ParamConv::Index, 5, 2),
        List("throttle-limit", 6, ThrottleLimit, ParamConv::Index, 5, 4),
        List("reverse-force", 7, ThrottlePercent, ParamConv::Index, 4, 1),
        List("direction", 8, MotorDirection, ParamConv::Index, 2, 0),
        List("neutral", 9, Neutral, ParamConv::Index, 5, 2),
        List("battery", 10, BatteryType, ParamConv::Index, 2, 1),
    };
    if (turbo) {
        // The boost start RPM is sent before the turbo timing.
        rows.push_back(List("boost-rpm", 11, BoostRpm, ParamConv::Index, 8, 4));
        // Reply bytes and file offsets are not interchangeable: the turbo timing is reply byte 12
        // but file offset 11, and the boost RPM is the reverse.
        rows.push_back(List("turbo-timing", 12, TurboTiming, ParamConv::Index, 11, 5));
        rows.push_back(List("turbo-delay", 13, TurboDelay, ParamConv::Index, 9, 4));
    }
    return rows;
}

// Several defaults here are not positions: timing byte 3 under PlusOne is position 2, and drag
// brake byte 4 under AirDragBrake is also position 2.
std::vector<ParamSpec> AirParams(bool bec) {
    std::vector<ParamSpec> rows{
        List("brake", 0, Brake, ParamConv::Index, 4, 0),
        List("neutral", 1, Neutral, ParamConv::Index, 3, 1),
        // Fixed wing or one of the helicopter modes.
        List("flight-mode", 2, RunMode, ParamConv::Index, 3, 0),
        List("drag-brake", 3, DragBrake, ParamConv::AirDragBrake, 11, 4),
        List("timing", 4, MotorTiming, ParamConv::PlusOne, 5, 3),
        List("start-mode", 5, StartMode, ParamConv::PlusOne, 3, 1),
        List("cutoff", 6, Cutoff, ParamConv::Index, 4, 1),
        List("direction", 7, MotorDirection, ParamConv::PlusOne, 2, 1),
        List("throttle-limit", 8, ThrottleLimit, ParamConv::PlusOne, 5, 1),
        SpeedParam(9),
    };
    // The speed ratio occupies bytes 9 and 10, so the next free one is 11.
    if (bec) rows.push_back(List("bec", 11, Bec, ParamConv::Index, 4, 0));
    return rows;
}

// The end points take the places of the direction and neutral lists, which this kind does not
// have. Their ranges match whole bytes: 1000 to 1148 is bytes 0 to 37, and 1820 to 2020 is bytes
// 205 to 255. The defaults 0x19 and 0xE4 read 1100 and 1912.
std::vector<ParamSpec> MultiParams() {
    return {
        List("active-braking", 0, Brake, ParamConv::MultiBraking, 4, 3),
        List("start-mode", 1, StartMode, ParamConv::PlusOne, 3, 1),
        List("drag-brake", 2, DragBrake, ParamConv::PlusOne, 4, 1),
        List("throttle-limit", 3, ThrottleLimit, ParamConv::PlusOne, 4, 1),
        // Only values the end-point byte stores exactly.
        Field("low-end", ParamForm::LowEnd, LowEnd, MotorDirection, 4, ParamConv::EndPoint,
              "low_end_point", {1000, 1148, 4}, {0x19, 0}),
        Field("high-end", ParamForm::HighEnd, HighEnd, Neutral, 5, ParamConv::EndPoint,
              "high_end_point", {1820, 2020, 4}, {0xE4, 0}),
    };
}

constexpr std::uint8_t kKinds[] = {ESC_AIR, ESC_CAR, ESC_CAR_TURBO, ESC_AIR_BEC, ESC_MULTI};

}  // namespace

std::span<const ParamList> ParamLists() { return kParamLists; }

const ParamList* FindParamList(ParamId id) {
    for (const ParamList& list : kParamLists)
        if (list.id == id) return &list;
    return nullptr;
}

const std::vector<ParamSpec>& ParamTable(std::uint8_t kind) {
    // The array index is the kind's number, so the order of these entries must match the ESC
    // constants. Being static, the rows outlive each call, which keeps the pointers from FindParam
    // and FindParamByName valid.
    static const std::array<std::vector<ParamSpec>, 6> kByKind{
        std::vector<ParamSpec>{}, AirParams(false), CarParams(false),
        CarParams(true),          AirParams(true),  MultiParams()};
    // An unknown kind shares the empty table of kind 0, so callers can loop over the result
    // without a check of their own.
    return kind < kByKind.size() ? kByKind[kind] : kByKind[0];
}

std::span<const std::uint8_t> TableKinds() { return kKinds; }

int ByteCount(const ParamSpec& spec) { return spec.conv == ParamConv::SpeedRatio ? 2 : 1; }

ParamRange RangeOf(const ParamSpec& spec, std::int32_t gearingMax) {
    // Only the speed depends on gearingMax: with 4160 its range is 0 to 4160 in steps of 1.
    if (spec.form == ParamForm::Speed) return {spec.low, gearingMax, spec.step};
    return {spec.low, spec.high, spec.step};
}

const ParamSpec* FindParam(std::uint8_t kind, ParamId id) {
    for (const ParamSpec& spec : ParamTable(kind))
        if (spec.id == id) return &spec;
    return nullptr;
}

// Names belong to a kind: RunMode is "running-mode" for the cars but "flight-mode" for the air
// kinds, so a name from one kind may give nullptr for another.
const ParamSpec* FindParamByName(std::uint8_t kind, const std::string& name) {
    for (const ParamSpec& spec : ParamTable(kind))
        if (name == spec.name) return &spec;
    return nullptr;
}

}  // namespace quorvex
