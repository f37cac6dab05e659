#include "app/presenter/shown_set.h"

#include <cstdint>
#include <vector>

#include "base/frames.h"
#include "panel/param_set_panel.h"
#include "protocol/session.h"

namespace quorvex {
namespace {

// The bytes the ESC would store for set: the frame without its command and checksum.
std::vector<std::uint8_t> BytesOf(const ParamSet& set, std::int32_t gearingMax) {
    FrameBuffer frame;
    EncodeParamSet(set, gearingMax, frame);
    if (frame.length < 2) return {};
    return std::vector<std::uint8_t>(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

}  // namespace

bool ShownParamSet(const Session& session, const ControlView& view, ParamSet& set) {
    const EngineState& state = session.State();
    const std::uint8_t kind = state.kind;
    if (!state.escConnected || !state.paramsLoaded || session.LastParamReply().empty() ||
        ParamReplyLengthFor(kind) == 0 || !PanelShowsParamSet(view, kind))
        return false;
    // Through the bytes, so that the document's items and bytes agree.
    const ParamSet shown = ReadParamSet(view, kind, session.LastParamReply(), session.GearingMax());
    set = DecodeParamSet(session.Texts(), kind, BytesOf(shown, session.GearingMax()), session.GearingMax());
    set.escVersion = session.EscVersion();
    set.linkVersion = session.LinkVersion();
    return true;
}

}  // namespace quorvex
