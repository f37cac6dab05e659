// A parameter set: an ESC kind with the bytes of its parameter reply and the
// named values a panel shows for them.  The window's backup, the command
// line's table and its JSON document all read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/frames.h"
#include "i18n/language_file.h"
#include "params/param_table.h"

namespace quorvex {

// The parameters of a kind in reply-byte order (ParamTable); empty outside 1..5.
const std::vector<ParamSpec>& ParamsOfKind(std::uint8_t kind);

// One parameter as the panel shows it.
struct ParamValue {
    const ParamSpec* spec = nullptr;
    std::string key;     // the items key in use (Turbo variant included), or the field name
    std::string label;   // caption text from the language file, the key when empty
    int index = -1;      // list position (-1: none); the number of a field
    std::string text;    // item text, or the field's text
    std::vector<std::string> items;  // the list's items in order (none for a field)
    std::vector<std::uint8_t> raw;  // the reply bytes that carry it
};

struct ParamSet {
    std::uint8_t kind = 0;
    std::uint8_t replyLength = 0;
    std::int32_t gearingMax = 0;
    std::string escVersion;
    std::string linkVersion;
    std::vector<std::uint8_t> reply;
    std::vector<ParamValue> values;
};

// A set of kind for reply, without values yet.
ParamSet BlankParamSet(std::uint8_t kind, const std::vector<std::uint8_t>& reply,
                       std::int32_t gearingMax);
// A parameter's value of set before its position: items key (Turbo variant
// under the Turbo rule) and the reply bytes that carry it.
ParamValue BlankParamValue(const ParamSpec& spec, const ParamSet& set);

// Sets a list position (-1: none; one outside the items leaves none) or a
// field's number, with the text a panel would show for it.
void SetParamValue(ParamValue& value, int newValue);
// The text a panel shows for value: the item text of a list position, the
// number of a field; "(none)" for no list position.
std::string ShownText(const ParamValue& value, int position);

// The set an accepted reply stands for, through the codec, with labels and
// items from the language rows (the window's panel may hold changes not
// sent).  A reply not of the kind's length gives no positions.
ParamSet DecodeParamSet(const LanguageFile& language, std::uint8_t kind,
                        const std::vector<std::uint8_t>& reply, std::int32_t gearingMax);
// Whether value still stands for its raw bytes (read under gearingMax): it
// shows what a decode of them shows, so nobody changed it.
bool ShowsItsBytes(const ParamValue& value, std::uint8_t kind, std::int32_t gearingMax);
// The parameter frame that writes set: a value that shows its raw bytes goes
// out as those bytes, any other through the codec (positions it lacks as the
// kind's defaults).
void EncodeParamSet(const ParamSet& set, FrameBuffer& frame);
// The same with the changed values encoded against gearingMax, the maximum
// of the panel that sends them (set.gearingMax is the one its values were read with).
void EncodeParamSet(const ParamSet& set, std::int32_t gearingMax, FrameBuffer& frame);

}  // namespace quorvex
