#include "protocol/settings_restore.h"

#include <algorithm>

#include "files/param_document_text.h"
#include "files/param_set.h"
#include "files/update_backup.h"
#include "params/control_ids.h"

namespace quorvex {

bool SettingsRestore::BackUpOrAsk() {
    saved_ = {};
    lastBackupPath_.clear();
    const EngineState& state = engine_.State();
    const std::vector<std::uint8_t>& reply = engine_.LastParamReply();
    if (state.paramsLoaded && !reply.empty()) {
        // What the ESC stores, not the panel, which may hold changes not sent.
        const ParamSet set =
            DecodeParamSet(language_.File(), ctx_.view, state.escType, reply, ctx_.gearing.Max());
        std::string path, error;
        if (SaveUpdateBackup(ParamDocumentText(set), state.escType, path, error)) {
            lastBackupPath_ = path;
            saved_.kind = state.escType;
            saved_.reply = reply;
            return true;
        }
        return ctx_.Ask(Question::UpdateWithoutBackup,
                        language_.MessageText("backupFailAsk") + "\n" + error);
    }
    // An ESC that holds only its loader has no settings to lose.
    if (state.escLoaderOnly) return true;
    return ctx_.Ask(Question::UpdateWithoutBackup, language_.MessageText("unreadAsk"));
}

void SettingsRestore::Offer() {
    saved_.offerPending = false;
    if (lastBackupPath_.empty() || saved_.reply.empty()) return;
    const std::vector<std::uint8_t>& reply = engine_.LastParamReply();
    if (reply == saved_.reply) {  // the new firmware kept them
        ctx_.view.SetText(ids::kStatusField, language_.MessageText("backupSaved") + " " + lastBackupPath_);
        return;
    }
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    const bool sameKind = engine_.State().escType == saved_.kind &&
                          ParamFrameLengthFor(saved_.kind) != 0 && reply.size() == saved_.reply.size();
    bool restore = false;
    if (sameKind) {
        restore = ctx_.Ask(Question::RestoreSettings,
                           language_.MessageText("restoreAsk") + "\n" + lastBackupPath_);
    } else {
        ctx_.ShowMessage(language_.MessageText("backupKept") + "\n" + lastBackupPath_, MessageIcon::None);
    }
    if (!ctx_.link.IsOpen()) return;  // the link box was unplugged meanwhile
    if (!restore || !engine_.State().escConnected) {
        ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
        return;
    }
    FrameBuffer& frame = ctx_.frame;
    frame.bytes[0] = kParamLead;
    std::copy(saved_.reply.begin(), saved_.reply.end(), frame.bytes.begin() + 1);
    frame.bytes[saved_.reply.size() + 1] = kParamTrailer;
    frame.length = static_cast<std::int32_t>(saved_.reply.size() + 2);
    params_.StartWrite(true);
}

void SettingsRestore::Checked(const WriteCheck& check) {
    if (check.Differing().empty()) {
        ctx_.view.SetText(ids::kStatusField, language_.MessageText("restoreDone"));
        return;
    }
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    ctx_.ShowMessage(language_.MessageText("restoreMismatch") + "\n" + lastBackupPath_,
                     MessageIcon::Exclamation);
    if (ctx_.link.IsOpen()) ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

}  // namespace quorvex
