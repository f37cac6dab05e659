// The parameter block of each ESC kind: panel -> frame (EncodePanel), reply ->
// panel (ApplyParamReply) and the default frames (LoadDefaultBlock).
#pragma once

#include <cstdint>
#include <vector>

#include "params/control_view.h"
#include "base/frames.h"

namespace quorvex {

// Kinds outside 1..5 leave the frame as it is.
void LoadDefaultBlock(std::uint8_t kind, FrameBuffer& frame);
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
