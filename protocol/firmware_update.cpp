// The ESC Update command and engine steps 6 to 12: the image is loaded and
// transformed with kImageKey, then carried to the ESC as its length and
// acknowledged blocks of 512 bytes, with a progress bar in place of the
// status field.  Images the protocol cannot carry are refused before a single
// byte goes out, and the ESC's settings are backed up first.  Every wait has
// a time limit, so a silent ESC ends the update with a message.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/file_path.h"
#include "files/param_document_text.h"
#include "files/param_set.h"
#include "files/update_backup.h"
#include "params/control_ids.h"
#include "protocol/firmware_image.h"
#include "protocol/session.h"

namespace quorvex {

namespace {

constexpr std::uint32_t kAirBeginPauseMs = 20;  // air kinds need it before CMD_IMAGE_BEGIN
constexpr std::uint32_t kLastBlockPauseMs = 30; // between the last header and its bytes
constexpr std::uint32_t kEndPauseMs = 100;      // after "100%" and after CMD_IMAGE_CLOSE
constexpr std::uint8_t kBlockSilenceLimit = 20; // silent ticks tolerated while awaiting a block ack
// The loader may erase or check its flash before it answers the request, the
// image begin or the image end, so those waits get 10 s (200 ticks of 50 ms).
constexpr std::uint8_t kLoaderSilenceLimit = 200;

enum class ImageRead { Ok, Unreadable, TooLarge, Empty };

// Reads at most one byte more than the length field can carry.
ImageRead ReadImageFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A named pipe or a device would block the window or never end.
    const std::filesystem::path name = PathFromUtf8(path);
    if (path.empty() || !std::filesystem::is_regular_file(name, ec)) return ImageRead::Unreadable;
    std::ifstream in(name, std::ios::binary);
    if (!in) return ImageRead::Unreadable;
    bytes.clear();
    char c = 0;
    while (bytes.size() <= kMaxImageLength && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
    if (in.bad()) return ImageRead::Unreadable;
    if (bytes.size() > kMaxImageLength) return ImageRead::TooLarge;
    if (bytes.empty()) return ImageRead::Empty;
    return ImageRead::Ok;
}

}  // namespace

void Session::EscUpdate() {
    if (!BeginCommand()) return;
    InterruptExchange();  // a running update is cut short by the new one
    FileDialogRequest request;
    request.save = false;
    request.filters = {{"Firmware images (*.hgm *.bin)", "*.hgm *.bin"}, {"all file  (*.*)", "*.*"}};
    request.defaultExtension = "hgm";
    const std::optional<std::string> path = host_.AskFilePath(request);
    if (!path || path->empty()) {
        ResumePolling();  // cancelled: no message, the status text stays
        return;
    }
    BeginFirmwareUpdate(*path);
}

CommandResult Session::BeginFirmwareUpdate(const std::string& path) {
    if (!BeginCommand()) return CommandResult::NotConnected;
    InterruptExchange();

    std::vector<std::uint8_t> image;
    switch (ReadImageFile(path, image)) {
    case ImageRead::Unreadable:
        ResumePolling();  // like a cancelled dialog: silent
        return Refuse(CommandResult::ImageUnreadable);
    case ImageRead::TooLarge:
        return RefuseUpdate("imageTooLarge", CommandResult::ImageTooLarge);  // 16-bit length
    case ImageRead::Empty:
        return RefuseUpdate("imageEmpty", CommandResult::ImageEmpty);
    case ImageRead::Ok:
        break;
    }
    pendingWrite_ = {};  // the update replaces any write still awaiting its read-back
    if (!BackUpOrAsk()) {
        ResumePolling();  // the user said No: nothing was sent
        return Refuse(CommandResult::BackupDeclined);
    }

    updateOutcome_ = UpdateOutcome::Running;
    state_.retryCount = 0;
    view_.SetText(ids::kStatusField, language_.Text("plswait"));
    update_.imageBuffer.fill(0);
    for (std::size_t i = 0; i < image.size(); ++i) {
        update_.imageBuffer[i] = static_cast<std::uint8_t>(image[i] ^ kImageKey);
    }
    update_.imageLength = static_cast<std::int32_t>(image.size());
    update_.updateOffset = 0;
    update_.progressText.clear();
    update_.ack.Empty();

    SendCommand(CMD_UPDATE_REQUEST);
    state_.exchangeStep = kStepUpdateHandshake;
    timers_.StartTimer(TIMER_EXCHANGE, kUpdatePeriodMs);
    return CommandResult::Started;
}

void Session::ResumePolling() {
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
    SendCommand(CMD_POLL);
    state_.exchangeStep = kStepPolling;
}

CommandResult Session::RefuseUpdate(const char* key, CommandResult reason) {
    ShowMessage(MessageText(key), MessageIcon::Exclamation);  // the timer is stopped meanwhile
    ResumePolling();
    return Refuse(reason);
}

bool Session::BackUpOrAsk() {
    saved_ = {};
    lastBackupPath_.clear();
    if (state_.paramsLoaded && !lastReply_.empty()) {
        // What the ESC stores, not the panel, which may hold changes not sent.
        const ParamSet set = DecodeParamSet(language_, view_, state_.escType, lastReply_, gearing_.Max());
        std::string path, error;
        if (SaveUpdateBackup(ParamDocumentText(set), state_.escType, path, error)) {
            lastBackupPath_ = path;
            saved_.kind = state_.escType;
            saved_.reply = lastReply_;
            return true;
        }
        return Ask(Question::UpdateWithoutBackup, MessageText("backupFailAsk") + "\n" + error);
    }
    // An ESC that holds only its loader has no settings to lose.
    if (state_.escLoaderOnly) return true;
    return Ask(Question::UpdateWithoutBackup, MessageText("unreadAsk"));
}

void Session::CountUpdateSilence(std::uint8_t limit) {
    ++state_.retryCount;
    if (state_.retryCount > limit) FailUpdate();
}

void Session::ShowProgressBar() {
    view_.SetText(ids::kStatusField, " ");
    view_.SetVisible(ids::kStatusField, false);
    view_.SetVisible(ids::kProgressBar, true);
    update_.barWidth = view_.ControlRect(ids::kProgressBar).Width();
}

void Session::EndUpdateDisplay() {
    view_.SetText(ids::kPercentLabel, "");
    view_.SetVisible(ids::kStatusField, true);
    view_.SetVisible(ids::kProgressBar, false);
}

void Session::SendLastBlock() {
    const std::int32_t remaining = update_.imageLength - update_.updateOffset;
    if (remaining <= 0) {
        FinishImage();  // every byte is out already; only the end remains
        return;
    }
    update_.ack.Empty();
    state_.retryCount = 0;  // the last ack gets the time limit of a block
    frame_.SetWord(static_cast<std::uint32_t>(remaining));
    SendFrame();
    link_.DelayMs(kLastBlockPauseMs);
    std::copy_n(update_.imageBuffer.begin() + update_.updateOffset, remaining, frame_.bytes.begin());
    frame_.length = remaining;
    SendFrame();
    state_.exchangeStep = kStepLastAck;
}

void Session::FinishImage() {
    update_.ack.Empty();
    update_.updateOffset = update_.imageLength;
    // A one-block image never passed the first block's ack, which shows the bar.
    if (update_.imageLength <= static_cast<std::int32_t>(kImageBlockSize)) ShowProgressBar();
    view_.SetProgressFill(ids::kProgressBar, update_.barWidth);
    view_.SetText(ids::kPercentLabel, "100%");
    events_->UpdateProgress(100);
    link_.DelayMs(kEndPauseMs);
    EndUpdateDisplay();  // field 1025 still holds the single space
    frame_.SetCommand(CMD_IMAGE_END);
    SendFrame();
    state_.retryCount = 0;
    state_.exchangeStep = kStepImageClose;
}

void Session::FailUpdate() {
    timers_.StopTimer(TIMER_EXCHANGE);
    EndUpdate(UpdateOutcome::EscSilent);
    const std::string text = language_.Text("UpdateFail");
    state_.escConnected = false;
    RepaintLamps();
    ShowMessage(text, MessageIcon::Exclamation);
    EndUpdateDisplay();
    state_.retryCount = 0;  // ParamsLoaded keeps its value
    if (!link_.IsOpen()) return;  // the box was unplugged while the message was up
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
    SendCommand(CMD_UPDATE_ABANDON);
    state_.exchangeStep = kStepPolling;
}

void Session::StepUpdate(const std::uint8_t* reply, std::uint32_t count) {
    UpdateState& u = update_;
    switch (static_cast<ExchangeStepId>(state_.exchangeStep)) {
    case kStepUpdateHandshake:
        if (count == 0) {
            CountUpdateSilence(kLoaderSilenceLimit);
        } else if (reply[0] == RSP_UPDATE_READY) {
            state_.retryCount = 0;
            if (state_.escType == ESC_AIR || state_.escType == ESC_AIR_BEC) {
                link_.DelayMs(kAirBeginPauseMs);
            }
            u.ack.Empty();
            u.updateOffset = 0;
            frame_.SetCommand(CMD_IMAGE_BEGIN);
            SendFrame();
        } else if (count > 0) {
            u.ack.Take(reply, count);
            if (u.ack.IsAck()) {
                state_.retryCount = 0;
                frame_.SetWord(static_cast<std::uint32_t>(u.imageLength));
                SendFrame();
                state_.exchangeStep = kStepBlockHeader;
            }
        }
        return;

    case kStepBlockHeader:
        if (u.updateOffset + static_cast<std::int32_t>(kImageBlockSize) >= u.imageLength) {
            SendLastBlock();  // an image of one block: nothing beyond it goes out
            return;
        }
        state_.retryCount = 0;
        {
            char text[16];
            std::snprintf(text, sizeof text, "%d%%",
                          static_cast<int>(static_cast<std::int64_t>(u.updateOffset) * 100 / u.imageLength));
            u.progressText = text;
        }
        frame_.SetWord(kImageBlockSize);
        SendFrame();
        state_.exchangeStep = kStepBlockData;
        return;

    case kStepBlockData:
        u.ack.Empty();
        std::copy_n(u.imageBuffer.begin() + u.updateOffset, kImageBlockSize, frame_.bytes.begin());
        frame_.length = static_cast<std::int32_t>(kImageBlockSize);
        SendFrame();
        state_.exchangeStep = kStepBlockAck;
        timers_.StartTimer(TIMER_EXCHANGE, kUpdatePeriodMs);
        return;

    case kStepBlockAck:
        if (count == 0) {
            CountUpdateSilence(kBlockSilenceLimit);
            return;
        }
        u.ack.Take(reply, count);
        if (!u.ack.IsAck()) return;  // bytes that spoil the ack neither count nor reset
        if (u.updateOffset == 0) ShowProgressBar();
        state_.retryCount = 0;
        view_.SetProgressFill(ids::kProgressBar,
                              static_cast<int>(u.barWidth * static_cast<double>(u.updateOffset) /
                                               u.imageLength));
        view_.SetText(ids::kPercentLabel, u.progressText);
        events_->UpdateProgress(static_cast<int>(static_cast<std::int64_t>(u.updateOffset) * 100 / u.imageLength));
        u.updateOffset += static_cast<std::int32_t>(kImageBlockSize);
        state_.exchangeStep = u.updateOffset + static_cast<std::int32_t>(kImageBlockSize) < u.imageLength
                                  ? kStepBlockHeader
                                  : kStepLastBlock;
        return;

    case kStepLastBlock:
        SendLastBlock();
        return;

    case kStepLastAck:
        if (count == 0) {
            CountUpdateSilence(kBlockSilenceLimit);
            return;
        }
        u.ack.Take(reply, count);
        if (u.ack.IsAck()) FinishImage();
        return;

    case kStepImageClose:
        if (count == 0) {
            CountUpdateSilence(kLoaderSilenceLimit);
            return;
        }
        u.ack.Take(reply, count);
        if (!u.ack.IsAck()) return;
        EndUpdate(UpdateOutcome::Done);
        saved_.offerPending = !saved_.reply.empty();
        frame_.SetCommand(CMD_IMAGE_CLOSE);
        SendFrame();
        state_.paramsLoaded = false;  // the new firmware's version and parameters are read
        link_.DelayMs(kEndPauseMs);
        SendCommand(CMD_POLL);
        state_.exchangeStep = kStepPolling;
        timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
        return;

    default:
        return;
    }
}

}  // namespace quorvex
