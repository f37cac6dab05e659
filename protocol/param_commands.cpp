#include "protocol/param_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include "files/document_write.h"
#include "files/param_set.h"
#include "params/param_codec.h"

namespace quorvex {
namespace {

// How often the exchange timer asks whether a history entry is on disk.
constexpr std::uint32_t kKeepPollMs = 10;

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

CommandResult ParamCommands::KeepThenWrite(WriteCommand command, const FrameBuffer& frame, bool restore,
                                           const ParamSet* shown, std::function<void()> sending) {
    if (engine_.NeedsReadBeforeWrite()) {
        // Nothing was heard from the ESC for a while (the user took time to
        // answer, say): the frame was made for the ESC read before, so it goes
        // out only to that one.
        std::optional<ParamSet> shownCopy;
        if (shown != nullptr) shownCopy = *shown;
        engine_.ProveSameEscThen([this, command, frame, restore, shownCopy = std::move(shownCopy),
                                  sending = std::move(sending)](bool same) {
            if (!same) {
                // Read and found another set, or given up without an answer.
                ctx_.Status(language_.MessageText(engine_.State().paramsLoaded ? "writeDroppedOtherEsc"
                                                                               : "writeDroppedNoAnswer"));
                ctx_.Refuse(CommandResult::Unproven);
                return;
            }
            KeepThenWrite(command, frame, restore, shownCopy ? &*shownCopy : nullptr, sending);
        });
        return CommandResult::Started;
    }
    const EngineState& state = engine_.State();
    const std::vector<std::uint8_t>& reply = engine_.LastParamReply();
    kept_ = {};
    kept_.command = command;
    keeping_ = {true, command, frame, restore, shown != nullptr ? std::optional<ParamSet>(*shown) : std::nullopt,
                std::move(sending)};
    if (ctx_.history == nullptr || !state.paramsLoaded || reply.empty()) {
        BackupSaved nothing;
        nothing.ok = true;  // nothing to keep
        return Kept(nothing, false);
    }
    // What the ESC stores, not the panel, which may hold changes not sent.
    SettingsHistory* history = ctx_.history;
    ctx_.writer->Start([history, before = engine_.DecodeReply(reply), command, sent = SentBytes(frame)] {
        BackupSaved saved;
        saved.ok = history->Keep(before, command, sent, saved.path, saved.error);
        return saved;
    });
    // A writer on the caller's thread is done already: the frame goes out
    // within this call, as when nothing is kept.
    if (const std::optional<BackupSaved> saved = ctx_.writer->Poll()) return Kept(*saved, false);
    engine_.HoldForWrite(kKeepPollMs, [this] { PollKeep(); });
    return CommandResult::Started;
}

void ParamCommands::PollKeep() {
    if (!keeping_.active) return;
    if (const std::optional<BackupSaved> saved = ctx_.writer->Poll()) Kept(*saved, true);
}

CommandResult ParamCommands::Kept(const BackupSaved& saved, bool held) {
    Keeping keeping = std::move(keeping_);
    keeping_ = {};
    if (saved.ok) {
        kept_.path = saved.path;
        // Undo goes back past a write, not through an Undo of its own.
        if (!saved.path.empty() && keeping.command != WriteCommand::Undo) undoPath_ = saved.path;
        return SendKept(keeping);
    }
    return ctx_.requests.Ask(Question::WriteWithoutHistory,
                             language_.MessageText("historyFailAsk") + "\n" + saved.error,
                             [this, keeping, held](const HostAnswer& answer) {
                                 if (!answer.yes) {
                                     ctx_.Status(language_.MessageText("historyNotSent"));
                                     ctx_.Refuse(CommandResult::HistoryRefused);
                                     if (held && ctx_.link.IsOpen()) engine_.ResumePolling();
                                     return CommandResult::HistoryRefused;
                                 }
                                 // No Undo past a write the history does not hold.
                                 undoPath_.clear();
                                 kept_.unkept = true;
                                 return SendKept(keeping);
                             },
                             AnswerNeeds::Link);
}

CommandResult ParamCommands::SendKept(const Keeping& keeping) {
    if (keeping.sending) keeping.sending();
    if (keeping.shown) ctx_.Events().ParamSetSent(*keeping.shown);
    StartWrite(keeping.frame, keeping.restore);
    return CommandResult::Started;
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

CommandResult ParamCommands::SendParamSet(const ParamSet& set, WriteCommand command) {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    const std::uint8_t kind = engine_.State().kind;
    const bool whole = set.kind == kind && !set.values.empty() &&
                       std::none_of(set.values.begin(), set.values.end(), [&](const ParamValue& v) {
                           return v.spec->form == ParamForm::List && v.index < 0 &&
                                  !ShowsItsBytes(v, set.kind, set.gearingMax);
                       });
    if (!whole) {
        // Lists that all hold nothing call for a read; some left without a
        // value (by an import, say) for a choice in each.
        const bool someHold = std::any_of(set.values.begin(), set.values.end(), [](const ParamValue& v) {
            return v.spec->form == ParamForm::List && v.index >= 0;
        });
        ctx_.Status(language_.MessageText(set.kind == kind && someHold ? "someListsEmpty" : "noParamsShown"));
        return ctx_.Refuse(CommandResult::NoParamSet);
    }
    if (!AdmitSpeed(set)) return ctx_.Refuse(CommandResult::ValueRefused);
    // Changed speeds relate to the calculator's maximum; the others go out as read.
    FrameBuffer frame;
    EncodeParamSet(set, ctx_.gearingMax, frame);
    return KeepThenWrite(command, frame, false, &set);
}

CommandResult ParamCommands::SendDocument(const ParamDocument& doc, WriteCommand command) {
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

CommandResult ParamCommands::RestoreDefaults(WriteCommand command) {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    const std::uint8_t kind = engine_.State().kind;
    if (ParamFrameLengthFor(kind) == 0) {
        ctx_.Status(language_.MessageText("noDefaults"));
        return ctx_.Refuse(CommandResult::NoDefaults);
    }
    FrameBuffer frame;
    LoadDefaultBlock(kind, frame);
    return KeepThenWrite(command, frame, false, nullptr);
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
    writeCheck_.command = pending_.command;
    if (ctx_.history != nullptr && !writeCheck_.readBack.empty()) {
        SettingsHistory* history = ctx_.history;
        if (!pending_.historyPath.empty()) {
            ctx_.writer->Run([history, path = pending_.historyPath, after = writeCheck_.readBack] {
                history->Stored(path, after);
            });
        } else if (pending_.unkept) {
            ctx_.writer->Run([history, after = engine_.DecodeReply(writeCheck_.readBack), command = pending_.command] {
                std::string error;
                history->NoteUnkept(after, command, error);
            });
        }
    }
    pending_ = {};
    ctx_.Events().WriteChecked(writeCheck_);
    return writeCheck_;
}

}  // namespace quorvex
