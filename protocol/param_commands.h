// The user commands that start a parameter exchange: Read Setting, writing a
// parameter set (the window's Send Setting) and Restore Default Data.  Each
// prepares the exchange and sends its first frame; the engine carries it on
// and ends in polling.  A write is checked against the read-back that
// follows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/param_document.h"
#include "files/param_set.h"
#include "protocol/exchange_engine.h"
#include "protocol/outcomes.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"

namespace quorvex {

class ParamCommands {
public:
    ParamCommands(SessionContext& ctx, ExchangeEngine& engine, SessionLanguage& language)
        : ctx_(ctx), engine_(engine), language_(language) {}

    void ReadSetting();
    // Refused for a kind without a default block.  command names the write
    // in the history.
    CommandResult RestoreDefaults(const std::string& command = "restore-defaults");
    // Writes set, reported as sent first; refused (NoParamSet, the reason in
    // the status line) for a set of another kind or with a list without a
    // position, unless that list still stands for its raw byte; refused
    // (ValueRefused) for a changed speed above the calculator's maximum.
    // Values that still show their raw bytes go out as those bytes.
    CommandResult SendParamSet(const ParamSet& set, const std::string& command = "send-setting");
    // Writes a parameter document (a named set) onto what the ESC holds, by
    // the rule of every document write; refused (DocumentRefused, the reason
    // shown) for one of another kind or one whose entries cannot be taken.
    CommandResult SendDocument(const ParamDocument& doc, const std::string& command);

    // Keeps the ESC's set as last read in the history before a write by
    // command that sends sent (nothing goes out on the wire for it), then
    // runs write and returns what it returns.  When the set cannot be kept
    // the user is asked whether to write anyway: No writes nothing
    // (HistoryRefused), an answer still to come gives Asked.  An ESC whose
    // settings were never read has nothing to keep.  The next StartWrite's
    // read-back is then stored in that entry, or noted as a write without one.
    CommandResult KeepBeforeWrite(const std::string& command, const std::vector<std::uint8_t>& sent,
                                  const std::function<CommandResult()>& write);
    // The entry Undo writes back: kept before the last write to the ESC
    // that is still connected; "" when there is none.
    const std::string& UndoPath() const { return undoPath_; }
    void WithdrawUndo() { undoPath_.clear(); }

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

private:
    // False, with the reason in the status line, when set holds a changed
    // speed above the calculator's maximum.
    bool AdmitSpeed(const ParamSet& set);

    SessionContext& ctx_;
    ExchangeEngine& engine_;
    SessionLanguage& language_;
    // A parameter write awaiting its read-back.
    struct PendingWrite {
        bool active = false;
        bool restore = false;
        std::vector<std::uint8_t> sent;
        std::string historyPath;  // the entry kept before it
        bool unkept = false;      // written although its set could not be kept
        std::string command;
    } pending_;
    // What the last KeepBeforeWrite left for the write that follows it.
    struct Kept {
        std::string path;
        bool unkept = false;
        std::string command;
    } kept_;
    WriteCheck writeCheck_;
    std::string undoPath_;
};

}  // namespace quorvex
