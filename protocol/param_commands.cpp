#include "protocol/param_commands.h"

#include <algorithm>
#include <utility>

#include "files/param_set.h"
#include "params/control_ids.h"
#include "params/panel_layout.h"
#include "params/param_codec.h"

namespace quorvex {

void ParamCommands::ReadSetting() {
    if (!engine_.BeginCommand()) return;  // nothing else changes; the engine goes on
    engine_.StartParamRead();
    ctx_.view.SetText(ids::kStatusField, language_.Text("reading"));
}

CommandResult ParamCommands::SendSetting() {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    const std::uint8_t kind = engine_.State().escType;
    // An empty list would go out as the kind's default byte: a second click
    // while the first write settles would overwrite the user's values.
    const std::vector<bool> keep = UnchangedSinceRead(kind, PanelValues(kind, ctx_.view),
                                                      ctx_.gearing.Max(), panelRead_);
    if (!PanelShowsParamSet(ctx_.view, kind, keep)) {
        ctx_.view.SetText(ids::kStatusField, language_.MessageText("noParamsShown"));
        return ctx_.Refuse(CommandResult::NoParamSet);
    }
    FrameBuffer frame;
    EncodePanel(kind, ctx_.view, ctx_.gearing.Max(), frame, panelRead_);
    StartWrite(frame);
    return CommandResult::Started;
}

CommandResult ParamCommands::SendParamSet(const ParamSet& set) {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    const std::uint8_t kind = engine_.State().escType;
    const bool whole = set.kind == kind && !set.values.empty() &&
                       std::none_of(set.values.begin(), set.values.end(), [&](const ParamValue& v) {
                           return v.spec->form == ParamForm::List && v.index < 0 &&
                                  !ShowsItsBytes(v, set.kind, set.gearingMax);
                       });
    if (!whole) {
        ctx_.view.SetText(ids::kStatusField, language_.MessageText("noParamsShown"));
        return ctx_.Refuse(CommandResult::NoParamSet);
    }
    ShowParamSet(set, ctx_.view);
    // Changed speeds relate to the panel's maximum; the others go out as read.
    FrameBuffer frame;
    EncodeParamSet(set, ctx_.gearing.Max(), frame);
    StartWrite(frame);
    return CommandResult::Started;
}

CommandResult ParamCommands::RestoreDefaults() {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    const std::uint8_t kind = engine_.State().escType;
    if (ParamFrameLengthFor(kind) == 0) {
        ctx_.view.SetText(ids::kStatusField, language_.MessageText("noDefaults"));
        return ctx_.Refuse(CommandResult::NoDefaults);
    }
    FrameBuffer frame;
    LoadDefaultBlock(kind, frame);
    StartWrite(frame);
    return CommandResult::Started;
}

void ParamCommands::StartWrite(const FrameBuffer& frame, bool restore) {
    pending_.active = true;
    pending_.restore = restore;
    pending_.sent.assign(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
    panelRead_ = {};  // the lists are emptied: nothing on the panel is as read any more
    EmptyParamLists(ctx_.view, engine_.State().escType);  // refilled by the read-back
    engine_.StartSettle(frame);
    ctx_.view.SetText(ids::kStatusField, language_.Text("sending"));
}

const WriteCheck& ParamCommands::FinishWriteCheck() {
    writeCheck_.serial += 1;
    writeCheck_.sent = std::move(pending_.sent);
    writeCheck_.readBack = engine_.LastParamReply();
    writeCheck_.restore = pending_.restore;
    pending_ = {};
    ctx_.Events().WriteChecked(writeCheck_);
    return writeCheck_;
}

void ParamCommands::ShowReply(const std::uint8_t* reply) {
    const EngineState& state = engine_.State();
    ControlView& view = ctx_.view;
    if (state.escType == ESC_AIR || state.escType == ESC_AIR_BEC) {
        ShowGearingCalculator(view, state.escType);
    } else if (state.escType == ESC_MULTI) {
        ShowMultiPanel(view);
    }
    // The fill is a use of the language file of its own: read afresh, once.
    language_.Reload();
    FillParamTexts(language_.File(), view, state.escType, state.paramReplyLength);
    LayoutPass(view, state.escConnected, state.escType, ctx_.recordedBottom);
    ApplyParamReply(state.escType, reply, view, ctx_.gearing.Max());
    const std::size_t count = reply == nullptr ? 0 : state.paramReplyLength;
    panelRead_ = RecordPanelRead(state.escType, std::vector<std::uint8_t>(reply, reply + count),
                                 view, ctx_.gearing.Max());
    view.SetText(ids::kStatusField, language_.Text("okey"));
}

}  // namespace quorvex
