// Which parameters an ESC kind carries, where the panel holds them and
// which reply bytes carry them; the values read from a panel, and the
// resolution of "NAME=VALUE" changes against them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "i18n/language_file.h"  // UsesTurboLists
#include "params/control_view.h"

namespace quorvex::cli {

enum class ParamForm {
    List,     // a drop-down list; the value is a position
    Speed,    // speed field 1092 (kinds 1 and 4), two reply bytes
    LowEnd,   // lower end-point field 1100 (kind 5)
    HighEnd,  // upper end-point field 1102 (kind 5)
};

struct ParamSpec {
    ParamForm form;
    int control;           // list or field id
    int label;             // caption label above it
    int replyByte;         // first reply byte that carries it
    const char* key;       // items key of a list, field name otherwise
    const char* turboKey;  // items key under the Turbo rule, or nullptr
};

// The parameters of a kind in reply-byte order; empty outside 1..5.
const std::vector<ParamSpec>& ParamsOfKind(std::uint8_t kind);

// One parameter as the panel shows it after a read.
struct ParamValue {
    const ParamSpec* spec = nullptr;
    std::string key;     // the items key in use (Turbo variant included), or the field name
    std::string label;   // caption text from the language file, the key when empty
    int index = -1;      // list position (-1: none); the number of a field
    std::string text;    // item text, or the field's text
    std::vector<std::uint8_t> raw;  // the reply bytes that carry it
};

struct Snapshot {
    std::uint8_t kind = 0;
    std::uint8_t replyLength = 0;
    std::int32_t gearingMax = 0;
    std::string escVersion;
    std::string linkVersion;
    std::vector<std::uint8_t> reply;
    std::vector<ParamValue> values;
};

// The panel's values of every parameter of kind, with the raw bytes of reply
// (missing bytes are left out of raw).
Snapshot TakeSnapshot(const ControlView& view, std::uint8_t kind, const std::vector<std::uint8_t>& reply,
                      std::int32_t gearingMax);

// A requested change.  A list takes index, or text when index is empty
// (item text first, then a decimal index); a field takes text as a number.
struct Assignment {
    std::string name;
    std::string text;
    std::optional<int> index;
};

struct Change {
    const ParamSpec* spec = nullptr;
    int newValue = 0;  // list position or field number
};

// The value of name in snapshot, or nullptr.  Names match the items key (plain
// or Turbo), the field name or the label, ignoring case, blanks around them
// and a leading "N." of the label.
const ParamValue* FindParam(const Snapshot& snapshot, const std::string& name);
// Resolves one assignment against the panel's lists; false with a one-sentence
// reason in error for an unknown name or an out-of-range value.
bool ResolveAssignment(const Snapshot& snapshot, const ControlView& view, const Assignment& a,
                       Change& change, std::string& error);
// Selects / sets the panel controls of the changes.
void ApplyChanges(ControlView& view, const std::vector<Change>& changes);
// Text of a value as the panel would show it: the item text of a list, the number of a field.
std::string ValueText(const ControlView& view, const ParamSpec& spec, int value);

// A parameter byte that the ESC did not store as sent.
struct Mismatch {
    std::string name;
    int replyByte = 0;
    std::uint8_t sent = 0;
    std::optional<std::uint8_t> stored;  // empty when the read-back was too short
};
// Compares the parameter bytes of the frame sent (lead and trailer dropped)
// with the read-back reply, byte by byte.
std::vector<Mismatch> CompareReadBack(const Snapshot& after, const std::vector<std::uint8_t>& sentFrame);

}  // namespace quorvex::cli
