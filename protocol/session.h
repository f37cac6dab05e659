// Everything a run of the tool owns, without any window: the open link, the
// exchange engine (a step machine advanced by Tick), the frame buffer, the
// firmware image, the gearing calculator and the language file.  The Qt
// dialog, the command line and the tests each drive one Session through its
// event entry points and lend it a ControlView, a DialogHost and the timers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/param_file.h"
#include "i18n/language_file.h"
#include "link/clock.h"
#include "link/device_notifier.h"
#include "link/hid_library.h"
#include "link/link.h"
#include "params/control_view.h"
#include "params/gearing.h"
#include "base/frames.h"
#include "protocol/host.h"
#include "protocol/outcomes.h"
#include "protocol/session_events.h"
#include "protocol/timers.h"

namespace quorvex {

// Steps of the exchange engine; 0 and values above 12 are idle.
enum ExchangeStepId : std::uint8_t {
    kStepIdle = 0,
    kStepLinkIdent = 1,     // awaits the link box's version reply
    kStepPolling = 2,       // polls the ESC every tick
    kStepVersionQuery = 3,  // awaits the 7-byte version reply
    kStepParamRead = 4,     // awaits the parameter reply
    kStepSettle = 5,        // lets a parameter write settle, then reads back
    kStepUpdateHandshake = 6,
    kStepBlockHeader = 7,
    kStepBlockData = 8,
    kStepBlockAck = 9,
    kStepLastBlock = 10,
    kStepLastAck = 11,
    kStepImageClose = 12,
};

struct EngineState {
    std::uint8_t exchangeStep = kStepIdle;
    std::uint8_t retryCount = 0;      // 255 in step 2: ESC declared gone
    std::uint8_t settleTicks = 0;
    bool linkReady = false;           // link box answered with its version (upper lamp)
    bool escConnected = false;        // ESC answers polls (lower lamp)
    bool paramsLoaded = false;        // parameters read since the ESC was last found
    bool escLoaderOnly = false;       // the ESC's last poll answer said it holds only its loader
    std::uint8_t escType = 0;         // kind from the last accepted version reply
    std::uint8_t paramReplyLength = 0;  // count of the last accepted parameter reply
};

// Firmware image and transfer progress (steps 6 to 12).
struct UpdateState {
    std::array<std::uint8_t, kImageBufferSize> imageBuffer{};  // image after ImageKey
    std::int32_t imageLength = 0;
    std::int32_t updateOffset = 0;  // offset of the block being sent
    AckBuffer ack;
    std::string progressText;       // "%d%%" shown in 1024 after the block's ack
    int barWidth = 0;               // client width of bar 1023, measured at the first ack
};

class Session {
public:
    Session(HidLibrary& hid, Clock& clock, TimerService& timers, DialogHost& host,
            ControlView& view, DeviceNotifier* notifier);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- Initialisation, called by the window in this order.
    void InitGearingCalculator();
    // Base folder = the working directory at start; the language file lies there.
    void SetBaseFolder(const std::string& folder);
    // Where texts missing from the language file are looked up next.
    void SetFallbackLanguageFile(const std::string& path) { language_.SetFallbackFile(path); }
    void ApplyLanguage();
    void StartLinkDetection();
    // Teardown: stops TIMER_EXCHANGE and closes the link if open, cancels the
    // device-notice registration.
    void Shutdown();

    // --- Events.
    // Timer id 1 runs OpenLinkTick, id 0 one engine Tick; others are ignored.
    void OnTimer(int id);
    void OpenLinkTick();
    void Tick();
    void OnDeviceChange(const DeviceNotice& notice);
    // Hands every notice waiting at the notifier to OnDeviceChange.
    void PumpDeviceNotices();

    // --- User commands.
    void ReadSetting();      // button 1020
    // Button 1018.  Refused, with the reason in the status field, while the
    // panel shows no whole parameter set (lists emptied for a read-back, a
    // failed read, an import that left a list without a selection).
    CommandResult SendSetting();
    // Command 32777; refused for a kind without a default block.
    CommandResult RestoreDefaults();
    void EscUpdate();        // button 1019: asks for an image file, then BeginFirmwareUpdate
    // Loads the image at path and starts the transfer, after the same checks as
    // ESC Update (connection, image size, parameter backup).  Started, or why
    // nothing was sent (the reason shown as a message, or the user's No to a
    // question) with polling resumed.
    CommandResult BeginFirmwareUpdate(const std::string& path);
    void ExportData();       // command 32771
    void ImportData();       // command 32772
    // Export and import without the dialogs and without the connection check:
    // the panel's positions written to exactly path (atomically; false with
    // the reason in error), or the file at path applied to the panel (Ok, or
    // why nothing was applied).
    bool ExportParamsTo(const std::string& path, std::string& error);
    ParamFileRead ImportParamsFrom(const std::string& path);
    void ChooseLanguage(std::uint8_t lang);  // commands 32773 (0) and 32774 (1)
    // The language of this run only, lang_sel left alone (the command line's --lang).
    void SetLangFlagForRun(std::uint8_t flag) { language_.SetLangFlag(flag); }
    // A click on spin button spinId, direction +1 (up) or -1 (down).
    void SpinClick(int spinId, int direction);

    // Where the engine reports what happens (nullptr: nowhere); not owned.
    void SetEvents(SessionEvents* events);
    // Every frame sent and every reply received, for a trace; empty to stop.
    void SetTrace(Link::TraceSink trace) { link_.SetTrace(std::move(trace)); }
    bool LinkOpen() { return link_.IsOpen(); }

    // --- Queries.
    const EngineState& State() const { return state_; }
    const UpdateState& Update() const { return update_; }
    const std::string& LinkPath() const { return linkPath_; }
    // The key's text in the language the window shows ("" when the file lacks it).
    std::string LanguageText(const std::string& key) const { return language_.Text(key); }
    const GearingCalculator& Gearing() const { return gearing_; }
    // Speed-field colour rule: true (red) when its value exceeds GearingMax.
    bool SpeedFieldAlert() const;
    // Path of the parameter backup written before the last firmware update,
    // "" when none was written (no parameters loaded, or no update yet).
    const std::string& LastBackupPath() const { return lastBackupPath_; }
    UpdateOutcome LastUpdateOutcome() const { return updateOutcome_; }
    // The bytes of the last accepted parameter reply (empty before the first).
    const std::vector<std::uint8_t>& LastParamReply() const { return lastReply_; }
    // The last parameter write with its read-back; serial 0 before the first.
    const WriteCheck& LastWriteCheck() const { return writeCheck_; }

private:
    // Sends the frame buffer with its length through the link.
    bool SendFrame();
    void SendCommand(std::uint8_t code);
    // Asks the host to repaint the lamps; tells the events when either changed.
    void RepaintLamps();
    // The host's message box and question, told to the events as well.
    void ShowMessage(const std::string& text, MessageIcon icon);
    bool Ask(Question question, const std::string& text);
    CommandResult Refuse(CommandResult reason);
    void EndUpdate(UpdateOutcome outcome);
    // Step handlers of Tick (reply = bytes collected this tick).
    void StepLinkIdent(const std::uint8_t* reply, std::uint32_t count);
    void StepPolling(const std::uint8_t* reply, std::uint32_t count);
    void StepVersionQuery(const std::uint8_t* reply, std::uint32_t count);
    void StepParamRead(const std::uint8_t* reply, std::uint32_t count);
    void StepSettle();
    void StepUpdate(const std::uint8_t* reply, std::uint32_t count);  // steps 6 to 12
    // Runs LayoutPass, then sets the panel from an accepted parameter reply.
    void DecodeParamReply(const std::uint8_t* reply);
    // True while steps 6 to 12 carry a firmware image.
    bool UpdateUnderWay() const;
    // Stops TIMER_EXCHANGE and drains the link; an update cut short gives the
    // status field its place back from the progress bar.
    void InterruptExchange();
    // InterruptExchange, then enters step with the frame buffer sent.
    void TakeOverExchange(std::uint8_t step);
    // Sends CMD_READ_PARAMS in step 4 with TIMER_EXCHANGE restarted (Read
    // Setting, language switch).
    void StartParamRead();
    // Sends the parameter frame already in the buffer (Send Setting, Restore
    // Default Data): lists emptied, step 5 from its first tick, "sending".
    void StartParamWrite(bool restore = false);
    // After an accepted reply: completes a pending write check, or offers to
    // write back the settings saved before an update.
    void AfterParamReply();
    void FinishWriteCheck();
    void OfferRestore();
    // The message of key in the current language; a built-in English text
    // for the messages of our own when the language file lacks them.
    std::string MessageText(const char* key) const;
    // The start of every user command: the language file is read afresh (the
    // command's texts then come from memory), and the "linkNoEstablished"
    // message is shown and false returned unless the link box and the ESC
    // are both connected.
    bool BeginCommand();
    // Firmware update helpers (firmware_update.cpp).
    void ResumePolling();              // TIMER_EXCHANGE at 30 ms, CMD_POLL, step 2
    // The message of key, polling resumed; reason told to the events.
    CommandResult RefuseUpdate(const char* key, CommandResult reason);
    // Saves the ESC's settings before an update, or asks whether to go on
    // without a backup; false when the update must not start.
    bool BackUpOrAsk();
    // Counts a silent tick of an update step; gives the update up after limit.
    void CountUpdateSilence(std::uint8_t limit);
    void ShowProgressBar();            // status field hidden, bar shown and measured
    void EndUpdateDisplay();           // bar hidden, percentage empty, status field shown
    void SendLastBlock();              // header, 30 ms, the remaining bytes; step 11
    void FinishImage();                // bar full, "100%", CMD_IMAGE_END; step 12
    void FailUpdate();                 // the ESC fell silent during a block

    HidLibrary& hid_;
    Clock& clock_;
    TimerService& timers_;
    DialogHost& host_;
    ControlView& view_;
    DeviceNotifier* notifier_;
    bool notifierRegistered_ = false;

    Link link_;
    std::string linkPath_;
    EngineState state_;
    FrameBuffer frame_;
    UpdateState update_;
    GearingCalculator gearing_;
    LanguageFile language_;
    int recordedBottom_ = 0;  // window bottom edge recorded by the first layout pass
    std::string baseFolder_;
    std::string lastBackupPath_;
    std::vector<std::uint8_t> lastReply_;
    UpdateOutcome updateOutcome_ = UpdateOutcome::None;
    // The settings saved before the running update, offered back after it.
    struct SavedSettings {
        std::uint8_t kind = 0;
        std::vector<std::uint8_t> reply;
        bool offerPending = false;  // set when the update is confirmed
    } saved_;
    // A parameter write awaiting its read-back.
    struct PendingWrite {
        bool active = false;
        bool restore = false;
        std::vector<std::uint8_t> sent;
    } pendingWrite_;
    WriteCheck writeCheck_;
    SessionEvents noEvents_;
    SessionEvents* events_ = &noEvents_;
    std::array<bool, 2> lampsTold_{};  // link ready, ESC connected as last told
};

}  // namespace quorvex
