// The parameter block of each ESC kind: values -> frame (EncodeParamValues),
// reply -> values (DecodeParamValues), the same through a panel (EncodePanel,
// ApplyParamReply) and the default frames (LoadDefaultBlock).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "params/control_view.h"
#include "base/frames.h"

namespace quorvex {

// A kind's parameter values in ParamPlacesOfKind order: a list position or a
// field's number; empty where the panel holds none (the kind's default byte
// is then sent).
using ParamValues = std::vector<std::optional<std::int32_t>>;

// Kinds outside 1..5 leave the frame as it is.
void LoadDefaultBlock(std::uint8_t kind, FrameBuffer& frame);
// Missing values (fewer than the kind has) go out as the kind's defaults.
void EncodeParamValues(std::uint8_t kind, const ParamValues& values, std::int32_t gearingMax,
                       FrameBuffer& frame);
// The values a reply of the kind's length stands for (the caller has checked
// the count); every value present, list positions not checked against any
// list (a byte beyond its list gives a position past the items, or -1).
ParamValues DecodeParamValues(std::uint8_t kind, const std::uint8_t* reply,
                              std::int32_t gearingMax);
// A field's number as its text gives it: the speed field reads as a number
// whatever it holds; an end point without leading digits holds none.
std::optional<std::int32_t> FieldValue(int control, const std::string& text);

void EncodePanel(std::uint8_t kind, const ControlView& view, std::int32_t gearingMax,
                 FrameBuffer& frame);
// Selections and field texts from a reply of the kind's length (the caller
// has checked the count and run the layout pass); nothing for other kinds.
void ApplyParamReply(std::uint8_t kind, const std::uint8_t* reply, ControlView& view,
                     std::int32_t gearingMax);

// Where a kind's parameters travel: the panel control (list or field) that
// carries each, with the first reply byte (the speed ratio takes two bytes).
struct ParamPlace {
    int replyByte;
    int control;
};
// In reply-byte order; empty outside 1..5.
std::vector<ParamPlace> ParamPlacesOfKind(std::uint8_t kind);

}  // namespace quorvex
