#include "protocol/firmware_update.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "protocol/firmware_image.h"

namespace quorvex {

namespace {

constexpr std::uint32_t kAirBeginPauseMs = 20;  // air kinds need it before CMD_IMAGE_BEGIN
constexpr std::uint32_t kLastBlockPauseMs = 30; // between the last header and its bytes
constexpr std::uint32_t kEndPauseMs = 100;      // after "100%" and after CMD_IMAGE_CLOSE
constexpr std::uint8_t kBlockSilenceLimit = 20; // silent ticks tolerated while awaiting a block ack
// The loader may erase or check its flash before it answers the request, the
// image begin or the image end, so those waits get 10 s (200 ticks of 50 ms).
constexpr std::uint8_t kLoaderSilenceLimit = 200;

int Percent(std::int32_t offset, std::int32_t length) {
    return static_cast<int>(static_cast<std::int64_t>(offset) * 100 / length);
}

}  // namespace

void FirmwareUpdate::EscUpdate() {
    if (!engine_.BeginCommand()) return;
    engine_.InterruptExchange();  // a running update is cut short by the new one
    FileDialogRequest request;
    request.save = false;
    request.filters = {{"Firmware images (*.hgm *.bin)", "*.hgm *.bin"}, {"all file  (*.*)", "*.*"}};
    request.defaultExtension = "hgm";
    const std::optional<std::string> path = ctx_.host.AskFilePath(request);
    if (!path || path->empty()) {
        engine_.ResumePolling();  // cancelled: no message, the status text stays
        return;
    }
    Begin(*path);
}

CommandResult FirmwareUpdate::Begin(const std::string& path) {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    engine_.InterruptExchange();
    std::vector<std::uint8_t> image;
    return Start(ReadImageFile(path, image), image);
}

CommandResult FirmwareUpdate::BeginImage(const std::vector<std::uint8_t>& image) {
    if (!engine_.BeginCommand()) return CommandResult::NotConnected;
    engine_.InterruptExchange();
    const ImageRead read = image.empty()                    ? ImageRead::Empty
                           : image.size() > kMaxImageLength ? ImageRead::TooLarge
                                                            : ImageRead::Ok;
    return Start(read, image);
}

CommandResult FirmwareUpdate::Start(ImageRead read, const std::vector<std::uint8_t>& image) {
    switch (read) {
    case ImageRead::Unreadable:
        engine_.ResumePolling();  // like a cancelled dialog: silent
        return ctx_.Refuse(CommandResult::ImageUnreadable);
    case ImageRead::TooLarge:
        return Refuse("imageTooLarge", CommandResult::ImageTooLarge);  // 16-bit length
    case ImageRead::Empty:
        return Refuse("imageEmpty", CommandResult::ImageEmpty);
    case ImageRead::Ok:
        break;
    }
    params_.CancelWrite();  // the update replaces any write still awaiting its read-back
    if (!restore_.BackUpOrAsk()) {
        engine_.ResumePolling();  // the user said No: nothing was sent
        return ctx_.Refuse(CommandResult::BackupDeclined);
    }

    outcome_ = UpdateOutcome::Running;
    engine_.ResetRetries();
    ctx_.Status(language_.Text("plswait"));
    update_.imageBuffer.fill(0);
    for (std::size_t i = 0; i < image.size(); ++i) {
        update_.imageBuffer[i] = static_cast<std::uint8_t>(image[i] ^ kImageKey);
    }
    update_.imageLength = static_cast<std::int32_t>(image.size());
    update_.updateOffset = 0;
    update_.ack.Empty();

    ctx_.SendCommand(CMD_UPDATE_REQUEST);
    engine_.EnterStep(ExchangeStep::Update);
    update_.step = UpdateStep::Handshake;
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kUpdatePeriodMs);
    return CommandResult::Started;
}

CommandResult FirmwareUpdate::Refuse(const char* key, CommandResult reason) {
    // The timer is stopped while the message is up.
    ctx_.ShowMessage(language_.MessageText(key), MessageIcon::Exclamation);
    engine_.ResumePolling();
    return ctx_.Refuse(reason);
}

void FirmwareUpdate::End(UpdateOutcome outcome) {
    outcome_ = outcome;
    ctx_.Events().UpdateFinished(outcome);
}

void FirmwareUpdate::CutShort() {
    EndDisplay();
    End(UpdateOutcome::CutShort);
}

void FirmwareUpdate::LinkLost() {
    EndDisplay();
    End(UpdateOutcome::LinkLost);
    ctx_.ShowMessage(language_.MessageText("updateLinkLost") + BackupNote(), MessageIcon::Exclamation);
}

std::string FirmwareUpdate::BackupNote() const {
    const std::string& path = restore_.LastBackupPath();
    return path.empty() ? std::string() : "\n" + language_.MessageText("backupWhere") + "\n" + path;
}

CommandResult FirmwareUpdate::Abandon() {
    if (!engine_.UpdateUnderWay()) return ctx_.Refuse(CommandResult::NothingToStop);
    // With a block's header out the loader takes the next bytes as that
    // block's: they go out first, so that the abandon is read as a command.
    if (update_.step == UpdateStep::BlockData) StepBlockData();
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    ctx_.link.Flush();  // a late ack must not be taken for a poll answer
    EndDisplay();
    End(UpdateOutcome::Abandoned);
    engine_.ResetRetries();
    // The loader kept part of an image: the version and parameters are read
    // afresh once the ESC answers as a normal ESC again.
    engine_.ForgetParams();
    if (!ctx_.link.IsOpen()) return CommandResult::Started;
    ctx_.SendCommand(CMD_UPDATE_ABANDON);
    engine_.EnterStep(ExchangeStep::Polling);
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
    return CommandResult::Started;
}

void FirmwareUpdate::CountSilence(std::uint8_t limit) {
    if (engine_.CountRetry() > limit) Fail();
}

void FirmwareUpdate::EndDisplay() { ctx_.Events().ProgressHidden(); }

void FirmwareUpdate::Tick(const std::uint8_t* reply, std::uint32_t count) {
    switch (update_.step) {
    case UpdateStep::Handshake:
        StepHandshake(reply, count);
        return;
    case UpdateStep::BlockHeader:
        StepBlockHeader();
        return;
    case UpdateStep::BlockData:
        StepBlockData();
        return;
    case UpdateStep::BlockAck:
        StepBlockAck(reply, count);
        return;
    case UpdateStep::LastBlock:
        SendLastBlock();
        return;
    case UpdateStep::LastAck:
        if (count == 0) {
            CountSilence(kBlockSilenceLimit);
            return;
        }
        update_.ack.Take(reply, count);
        if (update_.ack.IsAck()) FinishImage();
        return;
    case UpdateStep::ImageClose:
        StepImageClose(reply, count);
        return;
    }
}

void FirmwareUpdate::StepHandshake(const std::uint8_t* reply, std::uint32_t count) {
    UpdateState& u = update_;
    if (count == 0) {
        CountSilence(kLoaderSilenceLimit);
    } else if (reply[0] == RSP_UPDATE_READY) {
        engine_.ResetRetries();
        const std::uint8_t kind = engine_.State().escType;
        if (kind == ESC_AIR || kind == ESC_AIR_BEC) ctx_.link.DelayMs(kAirBeginPauseMs);
        u.ack.Empty();
        u.updateOffset = 0;
        ctx_.frame.SetCommand(CMD_IMAGE_BEGIN);
        ctx_.SendFrame();
    } else {
        u.ack.Take(reply, count);
        if (u.ack.IsAck()) {
            engine_.ResetRetries();
            ctx_.frame.SetWord(static_cast<std::uint32_t>(u.imageLength));
            ctx_.SendFrame();
            u.step = UpdateStep::BlockHeader;
        }
    }
}

void FirmwareUpdate::StepBlockHeader() {
    UpdateState& u = update_;
    if (u.updateOffset + static_cast<std::int32_t>(kImageBlockSize) >= u.imageLength) {
        SendLastBlock();  // an image of one block: nothing beyond it goes out
        return;
    }
    engine_.ResetRetries();
    ctx_.frame.SetWord(kImageBlockSize);
    ctx_.SendFrame();
    u.step = UpdateStep::BlockData;
}

void FirmwareUpdate::StepBlockData() {
    UpdateState& u = update_;
    u.ack.Empty();
    std::copy_n(u.imageBuffer.begin() + u.updateOffset, kImageBlockSize, ctx_.frame.bytes.begin());
    ctx_.frame.length = static_cast<std::int32_t>(kImageBlockSize);
    ctx_.SendFrame();
    u.step = UpdateStep::BlockAck;
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kUpdatePeriodMs);
}

void FirmwareUpdate::StepBlockAck(const std::uint8_t* reply, std::uint32_t count) {
    UpdateState& u = update_;
    if (count == 0) {
        CountSilence(kBlockSilenceLimit);
        return;
    }
    u.ack.Take(reply, count);
    if (!u.ack.IsAck()) return;  // bytes that spoil the ack neither count nor reset
    engine_.ResetRetries();
    ctx_.Events().ProgressShown(u.updateOffset, u.imageLength);
    ctx_.Events().UpdateProgress(Percent(u.updateOffset, u.imageLength));
    u.updateOffset += static_cast<std::int32_t>(kImageBlockSize);
    u.step = u.updateOffset + static_cast<std::int32_t>(kImageBlockSize) < u.imageLength
                 ? UpdateStep::BlockHeader
                 : UpdateStep::LastBlock;
}

void FirmwareUpdate::StepImageClose(const std::uint8_t* reply, std::uint32_t count) {
    if (count == 0) {
        CountSilence(kLoaderSilenceLimit);
        return;
    }
    update_.ack.Take(reply, count);
    if (!update_.ack.IsAck()) return;
    End(UpdateOutcome::Done);
    restore_.UpdateConfirmed();
    ctx_.frame.SetCommand(CMD_IMAGE_CLOSE);
    ctx_.SendFrame();
    engine_.ForgetParams();  // the new firmware's version and parameters are read
    ctx_.link.DelayMs(kEndPauseMs);
    ctx_.SendCommand(CMD_POLL);
    engine_.EnterStep(ExchangeStep::Polling);
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

void FirmwareUpdate::SendLastBlock() {
    UpdateState& u = update_;
    const std::int32_t remaining = u.imageLength - u.updateOffset;
    if (remaining <= 0) {
        FinishImage();  // every byte is out already; only the end remains
        return;
    }
    u.ack.Empty();
    engine_.ResetRetries();  // the last ack gets the time limit of a block
    ctx_.frame.SetWord(static_cast<std::uint32_t>(remaining));
    ctx_.SendFrame();
    ctx_.link.DelayMs(kLastBlockPauseMs);
    std::copy_n(u.imageBuffer.begin() + u.updateOffset, remaining, ctx_.frame.bytes.begin());
    ctx_.frame.length = remaining;
    ctx_.SendFrame();
    u.step = UpdateStep::LastAck;
}

void FirmwareUpdate::FinishImage() {
    UpdateState& u = update_;
    u.ack.Empty();
    u.updateOffset = u.imageLength;
    ctx_.Events().ProgressShown(u.imageLength, u.imageLength);
    ctx_.Events().UpdateProgress(100);
    ctx_.link.DelayMs(kEndPauseMs);
    EndDisplay();
    ctx_.frame.SetCommand(CMD_IMAGE_END);
    ctx_.SendFrame();
    engine_.ResetRetries();
    u.step = UpdateStep::ImageClose;
}

void FirmwareUpdate::Fail() {
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    End(UpdateOutcome::EscSilent);
    const std::string text = language_.Text("UpdateFail") + BackupNote();
    engine_.EscSilent();
    ctx_.ShowMessage(text, MessageIcon::Exclamation);
    EndDisplay();
    engine_.ResetRetries();  // paramsLoaded keeps its value
    if (!ctx_.link.IsOpen()) return;  // the box was unplugged while the message was up
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
    ctx_.SendCommand(CMD_UPDATE_ABANDON);
    engine_.EnterStep(ExchangeStep::Polling);
}

}  // namespace quorvex
