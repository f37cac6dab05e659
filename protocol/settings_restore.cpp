// After a confirmed firmware update: the settings saved before it are offered
// back once the new firmware has been read, when the ESC is still of the same
// kind.  The bytes go out exactly as the ESC stored them, and the read-back
// that follows is checked against them.
#include <algorithm>

#include "params/control_ids.h"
#include "protocol/session.h"

namespace quorvex {

void Session::OfferRestore() {
    saved_.offerPending = false;
    if (lastBackupPath_.empty() || saved_.reply.empty()) return;
    if (lastReply_ == saved_.reply) {  // the new firmware kept them
        view_.SetText(ids::kStatusField, MessageText("backupSaved") + " " + lastBackupPath_);
        return;
    }
    timers_.StopTimer(TIMER_EXCHANGE);
    const bool sameKind = state_.escType == saved_.kind && ParamFrameLengthFor(saved_.kind) != 0 &&
                          lastReply_.size() == saved_.reply.size();
    bool restore = false;
    if (sameKind) {
        restore = Ask(Question::RestoreSettings,
                                 MessageText("restoreAsk") + "\n" + lastBackupPath_);
    } else {
        ShowMessage(MessageText("backupKept") + "\n" + lastBackupPath_, MessageIcon::None);
    }
    if (!link_.IsOpen()) return;  // the link box was unplugged meanwhile
    if (!restore || !state_.escConnected) {
        timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
        return;
    }
    frame_.bytes[0] = kParamLead;
    std::copy(saved_.reply.begin(), saved_.reply.end(), frame_.bytes.begin() + 1);
    frame_.bytes[saved_.reply.size() + 1] = kParamTrailer;
    frame_.length = static_cast<std::int32_t>(saved_.reply.size() + 2);
    StartParamWrite(true);
}

}  // namespace quorvex
