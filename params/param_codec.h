// The parameter block of each ESC kind: values -> frame (EncodeParamValues),
// reply -> values (DecodeParamValues) and the default frames (LoadDefaultBlock).
// The same through the window's panel is in panel/param_codec_panel.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/frames.h"
#include "params/param_id.h"

namespace quorvex {

// A kind's parameter values in ParamPlacesOfKind order: a list position or a
// number; empty where there is none (the kind's default byte is then sent).
using ParamValues = std::vector<std::optional<std::int32_t>>;

// Kinds outside 1..5 leave the frame as it is.
void LoadDefaultBlock(std::uint8_t kind, FrameBuffer& frame);
// Missing values (fewer than the kind has) go out as the kind's defaults.
void EncodeParamValues(std::uint8_t kind, const ParamValues& values, std::int32_t gearingMax,
                       FrameBuffer& frame);
// The same, except that the parameters keep[i] marks (ParamPlacesOfKind
// order) go out as the bytes reply holds for them, untouched.  A reply not of
// the kind's length keeps nothing.  Conversions lose information (two bytes
// share a list position, the speed ratio truncates), so a value the user left
// alone is only sent back unchanged through its bytes.
void EncodeParamValues(std::uint8_t kind, const ParamValues& values, std::int32_t gearingMax,
                       FrameBuffer& frame, const std::vector<std::uint8_t>& reply,
                       const std::vector<bool>& keep);
// The values a reply of the kind's length stands for (the caller has checked
// the count); every value present, list positions not checked against any
// list (a byte beyond its list gives a position past the items, or -1).
ParamValues DecodeParamValues(std::uint8_t kind, const std::uint8_t* reply,
                              std::int32_t gearingMax);
// A number parameter's value as its text gives it: the speed reads as a
// number whatever the text holds; an end point without leading digits holds none.
std::optional<std::int32_t> FieldValue(ParamId id, const std::string& text);

// The value the ESC stores for a typed speed, as a read shows it again: the
// ratio the encode sends, decoded.  A value some ratio shows is stored exactly.
std::int32_t StoredSpeed(std::int32_t value, std::int32_t gearingMax);
// The value the bytes of parameter id stand for in a reply of kind (two bytes
// for the speed ratio, else one); empty when the kind has no such parameter or
// the byte count is wrong.
std::optional<std::int32_t> DecodeParamBytes(std::uint8_t kind, ParamId id,
                                             const std::vector<std::uint8_t>& bytes,
                                             std::int32_t gearingMax);

// Where a kind's parameters travel: the first reply byte of each (the speed
// ratio takes two bytes).
struct ParamPlace {
    int replyByte;
    ParamId id;
};
// In reply-byte order; empty outside 1..5.
std::vector<ParamPlace> ParamPlacesOfKind(std::uint8_t kind);

}  // namespace quorvex
