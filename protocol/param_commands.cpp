// The user commands that start a parameter exchange: Read Setting, Send
// Setting and Restore Default Data.  Each prepares the exchange and sends its
// first frame; the engine carries it on and ends in polling.
#include "params/control_ids.h"
#include "params/panel_layout.h"
#include "params/param_codec.h"
#include "protocol/session.h"

namespace quorvex {

void Session::ReadSetting() {
    if (!CheckConnected()) return;  // nothing else changes; the engine goes on
    StartParamRead();
    view_.SetText(ids::kStatusField, language_.Text("reading"));
}

void Session::StartParamRead() {
    timers_.StopTimer(TIMER_EXCHANGE);
    frame_.SetCommand(CMD_READ_PARAMS);
    TakeOverExchange(kStepParamRead);
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

void Session::SendSetting() {
    if (!CheckConnected()) return;
    timers_.StopTimer(TIMER_EXCHANGE);
    // Kinds without a parameter block leave the last frame in the buffer.
    EncodePanel(state_.escType, view_, gearing_.Max(), frame_);
    StartParamWrite();
}

void Session::RestoreDefaults() {
    if (!CheckConnected()) return;
    timers_.StopTimer(TIMER_EXCHANGE);
    LoadDefaultBlock(state_.escType, frame_);
    StartParamWrite();
}

void Session::StartParamWrite() {
    EmptyParamLists(view_, state_.escType);  // refilled by the read-back
    TakeOverExchange(kStepSettle);
    state_.settleTicks = 0;
    view_.SetText(ids::kStatusField, language_.Text("sending"));
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

}  // namespace quorvex
