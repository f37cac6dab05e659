// The ESC's settings around a firmware update: saved to a backup file before
// it, and after a confirmed update offered back once the new firmware has
// been read, when the ESC is still of the same kind.  The bytes go out
// exactly as the ESC stored them, and the read-back that follows is checked
// against them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/exchange_engine.h"
#include "protocol/outcomes.h"
#include "protocol/param_commands.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"

namespace quorvex {

class SettingsRestore {
public:
    SettingsRestore(SessionContext& ctx, ExchangeEngine& engine, SessionLanguage& language,
                    ParamCommands& params)
        : ctx_(ctx), engine_(engine), language_(language), params_(params) {}

    // Saves the ESC's settings before an update, or asks whether to go on
    // without a backup; false when the update must not start.
    bool BackUpOrAsk();
    // The update was confirmed: the saved settings are offered after the next read.
    void UpdateConfirmed() { saved_.offerPending = !saved_.reply.empty(); }
    bool OfferPending() const { return saved_.offerPending; }
    // After the first parameter reply of the new firmware.
    void Offer();
    // The read-back of the settings written back.
    void Checked(const WriteCheck& check);

    // Path of the backup written before the last update, "" when none was.
    const std::string& LastBackupPath() const { return lastBackupPath_; }

private:
    SessionContext& ctx_;
    ExchangeEngine& engine_;
    SessionLanguage& language_;
    ParamCommands& params_;
    std::string lastBackupPath_;
    // The settings saved before the running update, offered back after it.
    struct SavedSettings {
        std::uint8_t kind = 0;
        std::vector<std::uint8_t> reply;
        bool offerPending = false;  // set when the update is confirmed
    } saved_;
};

}  // namespace quorvex
