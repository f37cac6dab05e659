// The user commands that start a parameter exchange: Read Setting, Send
// Setting and Restore Default Data.  Each prepares the exchange and sends its
// first frame; the engine carries it on and ends in polling.  An accepted
// parameter reply is put on the panel here, and a write is checked against
// the read-back that follows it.
#pragma once

#include <cstdint>
#include <vector>

#include "files/param_set.h"
#include "params/param_codec.h"
#include "protocol/exchange_engine.h"
#include "protocol/outcomes.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"

namespace quorvex {

class ParamCommands {
public:
    ParamCommands(SessionContext& ctx, ExchangeEngine& engine, SessionLanguage& language)
        : ctx_(ctx), engine_(engine), language_(language) {}

    void ReadSetting();  // ids::kReadButton
    // ids::kSendButton.  Refused, with the reason in the status field, while the
    // panel shows no whole parameter set.  Values the user left as the last
    // read showed them go out as the bytes read.
    CommandResult SendSetting();
    // ids::kCmdRestore; refused for a kind without a default block.
    CommandResult RestoreDefaults();
    // Writes set as Send Setting writes the panel, the panel showing it first;
    // refused (NoParamSet) for a set of another kind or with a list without a
    // position, unless that list still stands for its raw byte.
    CommandResult SendParamSet(const ParamSet& set);

    // Sends the parameter frame: lists emptied, Settle from its first tick,
    // "sending".  restore: the frame puts back the settings saved before an
    // update.
    void StartWrite(const FrameBuffer& frame, bool restore = false);
    // Forgets a write still awaiting its read-back.
    void CancelWrite() { pending_ = {}; }
    bool WritePending() const { return pending_.active; }
    // Completes the pending write with the last accepted reply and reports it.
    const WriteCheck& FinishWriteCheck();
    // The last parameter write with its read-back; serial 0 before the first.
    const WriteCheck& LastWriteCheck() const { return writeCheck_; }

    // Puts an accepted parameter reply on the panel (layout, texts, values, "okey").
    void ShowReply(const std::uint8_t* reply);

private:
    SessionContext& ctx_;
    ExchangeEngine& engine_;
    SessionLanguage& language_;
    // A parameter write awaiting its read-back.
    struct PendingWrite {
        bool active = false;
        bool restore = false;
        std::vector<std::uint8_t> sent;
    } pending_;
    WriteCheck writeCheck_;
    // What the panel showed after the last reply put on it; cleared when a
    // write empties the lists.  Values still showing it go out as read.
    PanelRead panelRead_;
};

}  // namespace quorvex
