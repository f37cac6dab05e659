#include "protocol/param_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include "files/document_write.h"
#include "files/param_set.h"
#include "params/param_codec.h"

namespace quorvex {
namespace {

// The parameter bytes of a frame, lead and trailer dropped.
std::vector<std::uint8_t> SentBytes(const FrameBuffer& frame) {
    if (frame.length < 2) return {};
    return std::vector<std::uint8_t>(frame.bytes.begin() + 1, frame.bytes.begin() + frame.length - 1);
}

}  // namespace

void ParamCommands::ReadSetting() {
    if (!engine_.BeginCommand()) return;  // nothing else changes; the engine goes on
    engine_.StartParamRead();
    ctx_.Status(language_.Text("reading"));
}

CommandResult ParamCommands::KeepBeforeWrite(const std::string& command, const std::vector<std::uint8_t>& sent,
                                             const std::function<CommandResult()>& write) {
    const EngineState& state = engine_.State();
    const std::vector<std::uint8_t>& reply = engine_.LastParamReply();
    kept_ = {};
    kept_.command = command;
    if (ctx_.history == nullptr || !state.paramsLoaded || reply.empty()) return write();
    // What the ESC stores, not the panel, which may hold changes not sent.
    ParamSet before = engine_.DecodeReply(reply);
    std::string path, error;
    if (ctx_.history->Keep(before, command, sent, path, error)) {
        kept_.path = path;
        // Undo goes back past a write, not through an Undo of its own.
        if (command != "undo") undoPath_ = path;
        return write();
    }
    return ctx_.requests.Ask(Question::WriteWithoutHistory,
                             language_.MessageText("historyFailAsk") + "\n" + error,
                             [this, write](const HostAnswer& answer) {
                                 if (!answer.yes) {
                                     ctx_.Status(language_.MessageText("historyNotSent"));
                                     return ctx_.Refuse(CommandResult::HistoryRefused);
                                 }
                                 // No Undo past a write the history does not hold.
                                 undoPath_.clear();
                                 kept_.unkept = true;
                                 return write();
                             },
                             AnswerNeeds::Link);
}

bool ParamCommands::AdmitSpeed(const ParamSet& set) {
    for (const ParamValue& v : set.values) {
        if (v.spec->form != ParamForm::Speed || ShowsItsBytes(v, set.kind, set.gearingMax)) continue;
        // The ratio cannot stand for more than the maximum: the encode would
        // send something else in its place.
        const std::int32_t typed = FieldValue(v.spec->id, v.text).value_or(0);
        if (typed <= ctx_.gearingMax) continue;
        std::string text = WithNumber(language_.MessageText("speedAboveMax"), std::to_string(typed));
        const std::size_t at = text.find("%2");
        if (at != std::string::npos) text.replace(at, 2, std::to_string(ctx_.gearingMax));
        ctx_.Status(text);
        return false;
    }
    return true;
}

CommandResult ParamCommands::SendParamSet(const ParamSet& set, const std::string& command) {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    const std::uint8_t kind = engine_.State().kind;
    const bool whole = set.kind == kind && !set.values.empty() &&
                       std::none_of(set.values.begin(), set.values.end(), [&](const ParamValue& v) {
                           return v.spec->form == ParamForm::List && v.index < 0 &&
                                  !ShowsItsBytes(v, set.kind, set.gearingMax);
                       });
    if (!whole) {
        ctx_.Status(language_.MessageText("noParamsShown"));
        return ctx_.Refuse(CommandResult::NoParamSet);
    }
    if (!AdmitSpeed(set)) return ctx_.Refuse(CommandResult::ValueRefused);
    // Changed speeds relate to the calculator's maximum; the others go out as read.
    FrameBuffer frame;
    EncodeParamSet(set, ctx_.gearingMax, frame);
    return KeepBeforeWrite(command, SentBytes(frame), [this, set, frame] {
        ctx_.Events().ParamSetSent(set);
        StartWrite(frame);
        return CommandResult::Started;
    });
}

CommandResult ParamCommands::SendDocument(const ParamDocument& doc, const std::string& command) {
    const EngineState& state = engine_.State();
    if (!state.escConnected || !state.paramsLoaded || engine_.LastParamReply().empty())
        return SendParamSet(ParamSet{}, command);  // refused with its own message
    ParamSet set = engine_.DecodeReply(engine_.LastParamReply());
    std::vector<DocumentValue> values;
    std::string error;
    if (!ResolveParamDocument(doc, set, values, error)) {
        ctx_.ShowMessage(error, MessageIcon::Exclamation);
        return ctx_.Refuse(CommandResult::DocumentRefused);
    }
    ApplyDocumentValues(set, values);
    return SendParamSet(set, command);
}

CommandResult ParamCommands::RestoreDefaults(const std::string& command) {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    const std::uint8_t kind = engine_.State().kind;
    if (ParamFrameLengthFor(kind) == 0) {
        ctx_.Status(language_.MessageText("noDefaults"));
        return ctx_.Refuse(CommandResult::NoDefaults);
    }
    FrameBuffer frame;
    LoadDefaultBlock(kind, frame);
    return KeepBeforeWrite(command, SentBytes(frame), [this, frame] {
        StartWrite(frame);
        return CommandResult::Started;
    });
}

void ParamCommands::StartWrite(const FrameBuffer& frame, bool restore) {
    pending_.active = true;
    pending_.restore = restore;
    pending_.sent = SentBytes(frame);
    pending_.historyPath = std::exchange(kept_.path, {});
    pending_.unkept = std::exchange(kept_.unkept, false);
    pending_.command = kept_.command;
    ctx_.Events().ParamListsEmptied(engine_.State().kind);  // refilled by the read-back
    engine_.StartSettle(frame);
    ctx_.Status(language_.Text("sending"));
}

const WriteCheck& ParamCommands::FinishWriteCheck() {
    writeCheck_.serial += 1;
    writeCheck_.sent = std::move(pending_.sent);
    writeCheck_.readBack = engine_.LastParamReply();
    writeCheck_.restore = pending_.restore;
    if (ctx_.history != nullptr && !writeCheck_.readBack.empty()) {
        if (!pending_.historyPath.empty()) {
            ctx_.history->Stored(pending_.historyPath, writeCheck_.readBack);
        } else if (pending_.unkept) {
            std::string error;
            ctx_.history->NoteUnkept(engine_.DecodeReply(writeCheck_.readBack), pending_.command, error);
        }
    }
    pending_ = {};
    ctx_.Events().WriteChecked(writeCheck_);
    return writeCheck_;
}

}  // namespace quorvex
