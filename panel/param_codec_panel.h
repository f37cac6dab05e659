// The parameter codec through the window's panel: its values read for an
// encode (EncodePanel), a reply put on it (ApplyParamReply), and what it
// showed after a read, so that values left alone go out as read.
#pragma once

#include <cstdint>
#include <vector>

#include "base/frames.h"
#include "panel/control_view.h"
#include "params/param_codec.h"

namespace quorvex {

// The panel's values of kind, as EncodePanel reads them.
ParamValues PanelValues(std::uint8_t kind, const ControlView& view);

// What the panel showed right after a reply was put on it, so that a later
// encode can tell the values the user changed from those left alone.
struct PanelRead {
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> reply;
    ParamValues shown;
    std::int32_t gearingMax = 0;
};
// Records the panel right after reply was put on it.
PanelRead RecordPanelRead(std::uint8_t kind, const std::vector<std::uint8_t>& reply,
                          const ControlView& view, std::int32_t gearingMax);
// Which of the panel's values still show what read put there (the speed also
// needs the same gearing maximum); all false when read is of another kind or
// holds no reply of the kind's length.
std::vector<bool> UnchangedSinceRead(std::uint8_t kind, const ParamValues& values,
                                     std::int32_t gearingMax, const PanelRead& read);

void EncodePanel(std::uint8_t kind, const ControlView& view, std::int32_t gearingMax,
                 FrameBuffer& frame);
// The panel, its values unchanged since read going out as read's bytes.
void EncodePanel(std::uint8_t kind, const ControlView& view, std::int32_t gearingMax,
                 FrameBuffer& frame, const PanelRead& read);
// Selections and field texts from a reply of the kind's length (the caller
// has checked the count and run the layout pass); nothing for other kinds.
void ApplyParamReply(std::uint8_t kind, const std::uint8_t* reply, ControlView& view,
                     std::int32_t gearingMax);

}  // namespace quorvex
