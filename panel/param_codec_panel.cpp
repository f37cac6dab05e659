/*
 * Carries parameter values between the panel's controls and the codec, with the kind's parameter
 * table setting the order of every value vector. A reply is first put on the panel, then recorded
 * by reading the controls back; a later encode reads them again and compares the two by index.
 * Recording must therefore come after applying and before the user edits.
 */
#include "panel/param_codec_panel.h"

#include <string>

#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

using namespace ids;

bool IsField(ParamConv conv) { return conv == ParamConv::SpeedRatio || conv == ParamConv::EndPoint; }

}  // namespace

ParamValues PanelValues(std::uint8_t kind, const ControlView& view) {
    ParamValues values;
    for (const ParamSpec& p : ParamTable(kind)) {
        const int control = ControlOf(p.id);
        if (IsField(p.conv)) {
            values.push_back(FieldValue(p.id, view.Text(control)));
        } else {
            const int index = view.ListSelection(control);
            // A negative index means no selection and becomes an empty value, so it stays distinct
            // from item 0.
            values.push_back(index < 0 ? std::nullopt : std::optional<std::int32_t>(index));
        }
    }
    return values;
}

PanelRead RecordPanelRead(std::uint8_t kind, const std::vector<std::uint8_t>& reply,
                          const ControlView& view, std::int32_t gearingMax) {
    return {kind, reply, PanelValues(kind, view), gearingMax};
}

std::vector<bool> UnchangedSinceRead(std::uint8_t kind, const ParamValues& values,
                                     std::int32_t gearingMax, const PanelRead& read) {
    const std::vector<ParamSpec>& params = ParamTable(kind);
    std::vector<bool> keep(params.size(), false);
    // These checks make the indexes of the recorded values match this table before they are
    // compared.
    if (read.kind != kind || params.empty() || read.reply.size() != ParamReplyLengthFor(kind) ||
        read.shown.size() != keep.size())
        return keep;
    for (std::size_t i = 0; i < keep.size() && i < values.size(); ++i) {
        // The same speed text is another share of a changed maximum: 3328 is 80 % of 4160 but 64 %
        // of 5200.
        const bool sameMax = params[i].conv != ParamConv::SpeedRatio || gearingMax == read.gearingMax;
        // Two empty values compare equal, so a list without a selection both times counts as
        // unchanged.
        keep[i] = sameMax && values[i] == read.shown[i];
    }
    return keep;
}

void EncodePanel(std::uint8_t kind, const ControlView& view, std::int32_t gearingMax,
                 FrameBuffer& frame) {
    EncodeParamValues(kind, PanelValues(kind, view), gearingMax, frame);
}

void EncodePanel(std::uint8_t kind, const ControlView& view, std::int32_t gearingMax,
                 FrameBuffer& frame, const PanelRead& read) {
    // Read once, so that the comparison and the encoding work on the same values.
    const ParamValues values = PanelValues(kind, view);
    EncodeParamValues(kind, values, gearingMax, frame, read.reply,
                      UnchangedSinceRead(kind, values, gearingMax, read));
}

void ApplyParamReply(std::uint8_t kind, const std::uint8_t* reply, ControlView& view,
                     std::int32_t gearingMax) {
    const std::vector<ParamSpec>& params = ParamTable(kind);
    // Returns before any control is touched, so the panel keeps its state.
    if (params.empty() || reply == nullptr) return;
    if (kind == ESC_AIR || kind == ESC_AIR_BEC) {
        // The air kinds have no battery type; its place goes to the calculator.
        view.SetVisible(kBattTypeLabel, false);
        view.SetVisible(kBattTypeList, false);
    }
    const ParamValues values = DecodeParamValues(kind, reply, gearingMax);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamSpec& p = params[i];
        if (IsField(p.conv))
            view.SetText(ControlOf(p.id), std::to_string(*values[i]));
        else
            view.ListSelect(ControlOf(p.id), *values[i]);
    }
}

}  // namespace quorvex
