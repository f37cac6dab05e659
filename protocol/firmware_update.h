// The ESC Update command and the transfer it starts: the image is loaded and
// transformed with kImageKey, then carried to the ESC as its length and
// acknowledged blocks of 512 bytes, its progress reported as it goes.  Images the protocol cannot carry are refused before a single
// byte goes out, and the ESC's settings are backed up first.  Every wait has
// a time limit, so a silent ESC ends the update with a message.  While the
// image is on its way the engine rests in ExchangeStep::Update and hands
// every tick to Tick here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/frames.h"
#include "protocol/exchange_engine.h"
#include "protocol/firmware_image.h"
#include "protocol/outcomes.h"
#include "protocol/param_commands.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"
#include "protocol/settings_restore.h"

namespace quorvex {

// Steps of the transfer, in the order they come.
enum class UpdateStep : std::uint8_t {
    Backup,       // awaits the ESC's settings on disk; nothing went out yet
    Handshake,    // awaits the loader's readiness, then the ack of the image begin
    BlockHeader,  // sends a block's length
    BlockData,    // sends the block's bytes
    BlockAck,     // awaits the block's ack
    LastBlock,    // sends the remaining bytes with their length
    LastAck,      // awaits their ack
    ImageClose,   // awaits the ack of the image end
};

// Firmware image and transfer progress.
struct UpdateState {
    UpdateStep step = UpdateStep::Handshake;
    std::array<std::uint8_t, kImageBufferSize> imageBuffer{};  // image after kImageKey
    std::int32_t imageLength = 0;
    std::int32_t updateOffset = 0;  // offset of the block being sent
    AckBuffer ack;
};

class FirmwareUpdate final : public UpdateTicks {
public:
    FirmwareUpdate(SessionContext& ctx, ExchangeEngine& engine, SessionLanguage& language,
                   ParamCommands& params, SettingsRestore& restore)
        : ctx_(ctx), engine_(engine), language_(language), params_(params), restore_(restore) {}

    void EscUpdate();  // asks for an image file, then Begin
    // Loads the image at path and starts the transfer, after the same checks
    // as ESC Update (connection, image size, parameter backup).  Started, or
    // why nothing was sent, with polling resumed.
    CommandResult Begin(const std::string& path);
    // The same with the image's bytes as read from its file (the key not yet
    // applied): whatever the file holds meanwhile, these bytes go out.
    CommandResult BeginImage(const std::vector<std::uint8_t>& image);
    // One tick of TIMER_EXCHANGE while the engine rests in ExchangeStep::Update.
    void Tick(const std::uint8_t* reply, std::uint32_t count) override;
    // A pause this update asked the engine for is over.
    void PauseOver() override;
    // Another command took the exchange over: the progress is no longer shown.
    void CutShort() override;
    // The link box was removed: nobody would otherwise learn that the update stopped.
    void LinkLost();
    // Stops an update under way on request: the transfer stops, the ESC is
    // sent CMD_UPDATE_ABANDON, polling resumes.  Started, or NothingToStop.
    CommandResult Abandon();

    const UpdateState& State() const { return update_; }
    UpdateOutcome LastOutcome() const { return outcome_; }

private:
    // What goes out when a pause between two frames is over.
    enum class AfterPause : std::uint8_t { Nothing, ImageBegin, LastBlockData, ImageEnd, Polling };

    // The message of key, polling resumed once it is closed; reason told to the events.
    CommandResult Refuse(const char* key, CommandResult reason);
    // Begin after the image was read: refusals, the backup, the first frame.
    CommandResult Start(ImageRead read, const std::vector<std::uint8_t>& image);
    // Where the backup stands decides: the first frame, a wait for the file, or nothing.
    CommandResult StartWith(BackupStep backup, const std::vector<std::uint8_t>& image);
    // The backup is on disk (or the user goes on without one): the request goes out.
    void SendRequest();
    void StepBackup();
    void End(UpdateOutcome outcome);
    // Where the settings saved before the update lie, for a failure message.
    std::string BackupNote() const;
    // The ESC answered, or a wait for its answer begins: silence counts from now.
    void StartSilence();
    // A silent tick; gives the update up once the ESC was silent longer than limitMs.
    void CountSilence(std::uint32_t limitMs);
    void PauseThen(std::uint32_t ms, AfterPause then);
    void EndDisplay();  // the progress no longer shown
    void StepHandshake(const std::uint8_t* reply, std::uint32_t count);
    void StepBlockHeader();
    void StepBlockData();
    void StepBlockAck(const std::uint8_t* reply, std::uint32_t count);
    void StepImageClose(const std::uint8_t* reply, std::uint32_t count);
    void SendImageBegin();
    void SendLastBlock();    // header, 30 ms, the remaining bytes; LastAck
    void SendLastBlockData();
    void SendImageEnd();     // CMD_IMAGE_END; ImageClose
    void FinishImage();      // progress at 100 %, then after a pause SendImageEnd
    void Fail();             // the ESC fell silent

    SessionContext& ctx_;
    ExchangeEngine& engine_;
    SessionLanguage& language_;
    ParamCommands& params_;
    SettingsRestore& restore_;
    UpdateState update_;
    UpdateOutcome outcome_ = UpdateOutcome::None;
    UpdateOutcome outcomeBefore_ = UpdateOutcome::None;  // what a declined backup leaves
    std::uint32_t silentSinceMs_ = 0;  // since when the ESC said nothing in this update
    AfterPause afterPause_ = AfterPause::Nothing;
};

}  // namespace quorvex
