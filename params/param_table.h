// The one description of every parameter of every ESC kind: what it sets,
// where its value travels in the parameter reply and how it converts, its
// language-file keys, its offset in the .cfg file, its range and a stable
// English name.  The codec, the panel texts, the parameter set, the .cfg
// file, the calculator's end-point spins and the command line all read it, so
// they cannot disagree.  Which control shows a parameter is panel/'s to know.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "params/param_id.h"

namespace quorvex {

// How a value (a list position or a field's number) becomes its reply
// byte(s) and back.
enum class ParamConv {
    Index,         // byte = position
    PlusOne,       // byte = position + 1
    AirDragBrake,  // byte = 1 for position 0, else 2 * position; back: 0 and 1 -> 0, else byte / 2
    MultiBraking,  // byte = 2 * position + 1; back: byte / 2
    SpeedRatio,    // the speed as a ratio of the gearing maximum, two nibble bytes
    EndPoint,      // end point: byte = (value - 1000) / 4; back: 1000 + 4 * byte
};

enum class ParamForm {
    List,     // a drop-down list; the value is a position
    Speed,    // the speed field (air kinds), two reply bytes
    LowEnd,   // the lower end-point field (multirotor kind)
    HighEnd,  // the upper end-point field (multirotor kind)
};

// One list parameter's row: its caption and items in the language file and
// its offset in the .cfg file.  Which text sections name it decides which
// kinds' panels fill it, whether or not the kind's ESC stores a value for it.
enum PanelTextSections : unsigned {
    kCarTexts = 1,    // the language sections (english, chinese): car kinds and unknown ones
    kAirTexts = 2,    // the air kinds' section
    kMultiTexts = 4,  // the multirotor kind's section
};
struct ParamList {
    ParamId id;
    const char* labelKey;       // language-file key of the caption
    const char* itemsKey;       // language-file key of the items, '|'-separated
    const char* turboItemsKey;  // read instead after a turbo reply, or nullptr
    int fileOffset;             // byte of the .cfg file holding its position
    unsigned sections;          // PanelTextSections naming it
};
// Every list parameter in the order its texts are filled.
std::span<const ParamList> ParamLists();
// The list parameter id, or nullptr (a number field).
const ParamList* FindParamList(ParamId id);

// One parameter of a kind.
struct ParamSpec {
    const char* name;       // stable English name: the command line's and the document's
    ParamForm form;
    ParamId id;             // what it sets
    ParamId row;            // the list parameter whose caption it stands under: its own for a list
    int replyByte;          // first reply byte that carries it
    ParamConv conv;
    const char* labelKey;   // language-file key of the caption
    const char* key;        // items key of a list; a field's name in the document
    const char* turboKey;   // items key under the Turbo rule, or nullptr
    int fileOffset;         // byte of the .cfg file, -1 for a field (the file holds none)
    int low, high, step;    // the values it takes; a speed's high is the gearing maximum (0 here)
    int items;              // positions the ESC stores for a list, 0 for a field
    std::uint8_t defaults[2];  // the kind's default byte(s) (the second only for the speed)
};

// The parameters of a kind in reply-byte order; empty outside 1..5.
const std::vector<ParamSpec>& ParamTable(std::uint8_t kind);
// The kinds that have a table.
std::span<const std::uint8_t> TableKinds();
// Reply bytes that carry the parameter (2 for the speed ratio, else 1).
int ByteCount(const ParamSpec& spec);

struct ParamRange {
    int low, high, step;
};
// The values a parameter takes, the speed's up to gearingMax.
ParamRange RangeOf(const ParamSpec& spec, std::int32_t gearingMax);

// The kind's parameter id, or nullptr.
const ParamSpec* FindParam(std::uint8_t kind, ParamId id);
// The kind's parameter of the stable name (exact match), or nullptr.
const ParamSpec* FindParamByName(std::uint8_t kind, const std::string& name);

}  // namespace quorvex
