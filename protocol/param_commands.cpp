// The user commands that start a parameter exchange: Read Setting, Send
// Setting and Restore Default Data.  Each prepares the exchange and sends its
// first frame; the engine carries it on and ends in polling.
#include "files/param_set.h"
#include "params/control_ids.h"
#include "params/panel_layout.h"
#include "params/param_codec.h"
#include "protocol/session.h"

namespace quorvex {

void Session::ReadSetting() {
    if (!BeginCommand()) return;  // nothing else changes; the engine goes on
    StartParamRead();
    view_.SetText(ids::kStatusField, language_.Text("reading"));
}

void Session::StartParamRead() {
    timers_.StopTimer(TIMER_EXCHANGE);
    frame_.SetCommand(CMD_READ_PARAMS);
    TakeOverExchange(kStepParamRead);
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

CommandResult Session::SendSetting() {
    if (!BeginCommand()) return CommandResult::NotConnected;
    // An empty list would go out as the kind's default byte: a second click
    // while the first write settles would overwrite the user's values.
    if (!PanelShowsParamSet(view_, state_.escType)) {
        view_.SetText(ids::kStatusField, MessageText("noParamsShown"));
        return Refuse(CommandResult::NoParamSet);
    }
    timers_.StopTimer(TIMER_EXCHANGE);
    EncodePanel(state_.escType, view_, gearing_.Max(), frame_);
    StartParamWrite();
    return CommandResult::Started;
}

CommandResult Session::RestoreDefaults() {
    if (!BeginCommand()) return CommandResult::NotConnected;
    if (ParamFrameLengthFor(state_.escType) == 0) {
        view_.SetText(ids::kStatusField, MessageText("noDefaults"));
        return Refuse(CommandResult::NoDefaults);
    }
    timers_.StopTimer(TIMER_EXCHANGE);
    LoadDefaultBlock(state_.escType, frame_);
    StartParamWrite();
    return CommandResult::Started;
}

void Session::StartParamWrite(bool restore) {
    pendingWrite_.active = true;
    pendingWrite_.restore = restore;
    pendingWrite_.sent.assign(frame_.bytes.begin() + 1, frame_.bytes.begin() + frame_.length - 1);
    EmptyParamLists(view_, state_.escType);  // refilled by the read-back
    TakeOverExchange(kStepSettle);
    state_.settleTicks = 0;
    view_.SetText(ids::kStatusField, language_.Text("sending"));
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

void Session::AfterParamReply() {
    if (pendingWrite_.active) {
        FinishWriteCheck();
    } else if (saved_.offerPending) {
        OfferRestore();
    }
}

void Session::FinishWriteCheck() {
    writeCheck_.serial += 1;
    writeCheck_.sent = std::move(pendingWrite_.sent);
    writeCheck_.readBack = lastReply_;
    writeCheck_.restore = pendingWrite_.restore;
    pendingWrite_ = {};
    events_->WriteChecked(writeCheck_);
    if (!writeCheck_.restore) return;  // Send Setting shows its outcome in the lists
    if (writeCheck_.Differing().empty()) {
        view_.SetText(ids::kStatusField, MessageText("restoreDone"));
        return;
    }
    timers_.StopTimer(TIMER_EXCHANGE);
    ShowMessage(MessageText("restoreMismatch") + "\n" + lastBackupPath_, MessageIcon::Exclamation);
    if (link_.IsOpen()) timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

}  // namespace quorvex
