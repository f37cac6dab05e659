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
constexpr std::uint32_t kBlockSilenceMs = 1000; // silence tolerated while awaiting a block ack (20 ticks)
// The loader may erase or check its flash before it answers the request, the
// image begin or the image end, so those waits get 10 s (200 ticks of 50 ms).
constexpr std::uint32_t kLoaderSilenceMs = 10000;
// How often the exchange timer asks whether the backup is on disk.
constexpr std::uint32_t kBackupPollMs = 10;

int Percent(std::int32_t offset, std::int32_t length) {
    return static_cast<int>(static_cast<std::int64_t>(offset) * 100 / length);
}

}  // namespace

void FirmwareUpdate::EscUpdate() {
    if (!engine_.BeginCommand()) return;
    engine_.InterruptExchange();  // a running update is cut short by the new one
    FileDialogRequest request;
    request.save = false;
    request.filters = {{language_.MessageText("imageFiles") + " (*.hgm *.bin)", "*.hgm *.bin"},
                       {language_.MessageText("allFiles") + " (*.*)", "*.*"}};
    request.defaultExtension = "hgm";
    ctx_.requests.File(request, [this](const HostAnswer& answer) {
        if (!answer.path || answer.path->empty()) {
            engine_.ResumePolling();  // cancelled: no message, the status text stays
            return CommandResult::Started;
        }
        return Begin(*answer.path);
    });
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
    return restore_.BeginBackup([this, image](BackupStep backup) { return StartWith(backup, image); });
}

CommandResult FirmwareUpdate::StartWith(BackupStep backup, const std::vector<std::uint8_t>& image) {
    if (backup == BackupStep::Declined) {
        engine_.ResumePolling();  // the user said No: nothing was sent
        return ctx_.Refuse(CommandResult::BackupDeclined);
    }

    outcomeBefore_ = outcome_;
    outcome_ = UpdateOutcome::Running;
    ctx_.Status(language_.Text("plswait"));
    update_.imageBuffer.fill(0);
    for (std::size_t i = 0; i < image.size(); ++i) {
        update_.imageBuffer[i] = static_cast<std::uint8_t>(image[i] ^ kImageKey);
    }
    update_.imageLength = static_cast<std::int32_t>(image.size());
    update_.updateOffset = 0;
    update_.ack.Empty();
    afterPause_ = AfterPause::Nothing;
    if (backup == BackupStep::Writing) {
        // Not a byte goes out before the settings are on disk; the exchange
        // timer asks after them meanwhile.
        update_.step = UpdateStep::Backup;
        engine_.HoldForUpdate(kBackupPollMs);
        return CommandResult::Started;
    }
    SendRequest();
    return CommandResult::Started;
}

void FirmwareUpdate::SendRequest() {
    StartSilence();
    FrameBuffer request;
    request.SetCommand(CMD_UPDATE_REQUEST);
    update_.step = UpdateStep::Handshake;
    engine_.HandToUpdate(request);
}

void FirmwareUpdate::StepBackup() {
    restore_.PollBackup([this](BackupStep backup) {
        switch (backup) {
        case BackupStep::Writing:
            break;
        case BackupStep::Ready:
            SendRequest();
            break;
        case BackupStep::Declined:
            outcome_ = outcomeBefore_;
            engine_.ResumePolling();
            return ctx_.Refuse(CommandResult::BackupDeclined);
        }
        return CommandResult::Started;
    });
}

CommandResult FirmwareUpdate::Refuse(const char* key, CommandResult reason) {
    // Polling resumes once the box is closed, on the box it was shown for.
    ctx_.requests.Message(
        language_.MessageText(key), MessageIcon::Exclamation,
        [this](const HostAnswer&) {
            engine_.ResumePolling();
            return CommandResult::Started;
        },
        AnswerNeeds::Link);
    return ctx_.Refuse(reason);
}

void FirmwareUpdate::End(UpdateOutcome outcome) {
    outcome_ = outcome;
    ctx_.Events().UpdateFinished(outcome);
}

void FirmwareUpdate::CutShort() {
    afterPause_ = AfterPause::Nothing;
    EndDisplay();
    End(UpdateOutcome::CutShort);
}

void FirmwareUpdate::LinkLost() {
    afterPause_ = AfterPause::Nothing;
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
    if (update_.step == UpdateStep::Backup) {
        // Nothing reached the ESC yet: there is nothing for it to abandon.
        EndDisplay();
        End(UpdateOutcome::Abandoned);
        engine_.ResumePolling();
        return CommandResult::Started;
    }
    // With a block's header out the loader takes the next bytes as that
    // block's: they go out first, so that the abandon is read as a command.
    if (update_.step == UpdateStep::BlockData) StepBlockData();
    if (afterPause_ == AfterPause::LastBlockData) SendLastBlockData();
    afterPause_ = AfterPause::Nothing;
    EndDisplay();
    End(UpdateOutcome::Abandoned);
    // The loader kept part of an image: the version and parameters are read
    // afresh once the ESC answers as a normal ESC again.
    engine_.TakeBackFromUpdate(UpdateOutcome::Abandoned);
    return CommandResult::Started;
}

void FirmwareUpdate::StartSilence() { silentSinceMs_ = ctx_.clock.NowMs(); }

void FirmwareUpdate::CountSilence(std::uint32_t limitMs) {
    if (ctx_.clock.NowMs() - silentSinceMs_ > limitMs) Fail();
}

void FirmwareUpdate::PauseThen(std::uint32_t ms, AfterPause then) {
    engine_.Pause(ms);
    afterPause_ = then;
}

void FirmwareUpdate::PauseOver() {
    const AfterPause then = afterPause_;
    afterPause_ = AfterPause::Nothing;
    switch (then) {
    case AfterPause::ImageBegin:
        SendImageBegin();
        return;
    case AfterPause::LastBlockData:
        SendLastBlockData();
        return;
    case AfterPause::ImageEnd:
        SendImageEnd();
        return;
    case AfterPause::Polling:
        engine_.TakeBackFromUpdate(UpdateOutcome::Done);
        return;
    case AfterPause::Nothing:
        return;
    }
}

void FirmwareUpdate::EndDisplay() { ctx_.Events().ProgressHidden(); }

void FirmwareUpdate::Tick(const std::uint8_t* reply, std::uint32_t count) {
    // Any bytes, even those that spoil an ack, show that the ESC is not silent.
    if (count > 0) StartSilence();
    switch (update_.step) {
    case UpdateStep::Backup:
        StepBackup();
        return;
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
            CountSilence(kBlockSilenceMs);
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
        CountSilence(kLoaderSilenceMs);
    } else if (reply[0] == RSP_UPDATE_READY) {
        StartSilence();
        const std::uint8_t kind = engine_.State().kind;
        if (kind == ESC_AIR || kind == ESC_AIR_BEC) {
            PauseThen(kAirBeginPauseMs, AfterPause::ImageBegin);
            return;
        }
        SendImageBegin();
    } else {
        u.ack.Take(reply, count);
        if (u.ack.IsAck()) {
            StartSilence();
            FrameBuffer length;
            length.SetWord(static_cast<std::uint32_t>(u.imageLength));
            ctx_.Send(length);
            u.step = UpdateStep::BlockHeader;
        }
    }
}

void FirmwareUpdate::SendImageBegin() {
    update_.ack.Empty();
    update_.updateOffset = 0;
    ctx_.SendCommand(CMD_IMAGE_BEGIN);
}

void FirmwareUpdate::StepBlockHeader() {
    UpdateState& u = update_;
    if (u.updateOffset + static_cast<std::int32_t>(kImageBlockSize) >= u.imageLength) {
        SendLastBlock();  // an image of one block: nothing beyond it goes out
        return;
    }
    StartSilence();
    FrameBuffer header;
    header.SetWord(kImageBlockSize);
    ctx_.Send(header);
    u.step = UpdateStep::BlockData;
}

void FirmwareUpdate::StepBlockData() {
    UpdateState& u = update_;
    u.ack.Empty();
    FrameBuffer block;
    std::copy_n(u.imageBuffer.begin() + u.updateOffset, kImageBlockSize, block.bytes.begin());
    block.length = static_cast<std::int32_t>(kImageBlockSize);
    ctx_.Send(block);
    StartSilence();  // the ack is awaited from now
    u.step = UpdateStep::BlockAck;
    engine_.RestartTicks();
}

void FirmwareUpdate::StepBlockAck(const std::uint8_t* reply, std::uint32_t count) {
    UpdateState& u = update_;
    if (count == 0) {
        CountSilence(kBlockSilenceMs);
        return;
    }
    u.ack.Take(reply, count);
    if (!u.ack.IsAck()) return;  // bytes that spoil the ack are no ack
    StartSilence();
    ctx_.Events().ProgressShown(u.updateOffset, u.imageLength);
    ctx_.Events().UpdateProgress(Percent(u.updateOffset, u.imageLength));
    u.updateOffset += static_cast<std::int32_t>(kImageBlockSize);
    u.step = u.updateOffset + static_cast<std::int32_t>(kImageBlockSize) < u.imageLength
                 ? UpdateStep::BlockHeader
                 : UpdateStep::LastBlock;
}

void FirmwareUpdate::StepImageClose(const std::uint8_t* reply, std::uint32_t count) {
    if (count == 0) {
        CountSilence(kLoaderSilenceMs);
        return;
    }
    update_.ack.Take(reply, count);
    if (!update_.ack.IsAck()) return;
    End(UpdateOutcome::Done);
    restore_.UpdateConfirmed();
    ctx_.SendCommand(CMD_IMAGE_CLOSE);
    engine_.ForgetParams();  // the new firmware's version and parameters are read
    PauseThen(kEndPauseMs, AfterPause::Polling);
}

void FirmwareUpdate::SendLastBlock() {
    UpdateState& u = update_;
    const std::int32_t remaining = u.imageLength - u.updateOffset;
    if (remaining <= 0) {
        FinishImage();  // every byte is out already; only the end remains
        return;
    }
    u.ack.Empty();
    StartSilence();  // the last ack gets the time limit of a block
    FrameBuffer header;
    header.SetWord(static_cast<std::uint32_t>(remaining));
    ctx_.Send(header);
    PauseThen(kLastBlockPauseMs, AfterPause::LastBlockData);
}

void FirmwareUpdate::SendLastBlockData() {
    UpdateState& u = update_;
    const std::int32_t remaining = u.imageLength - u.updateOffset;
    FrameBuffer block;
    std::copy_n(u.imageBuffer.begin() + u.updateOffset, remaining, block.bytes.begin());
    block.length = remaining;
    ctx_.Send(block);
    u.step = UpdateStep::LastAck;
}

void FirmwareUpdate::FinishImage() {
    UpdateState& u = update_;
    u.ack.Empty();
    u.updateOffset = u.imageLength;
    ctx_.Events().ProgressShown(u.imageLength, u.imageLength);
    ctx_.Events().UpdateProgress(100);
    PauseThen(kEndPauseMs, AfterPause::ImageEnd);
}

void FirmwareUpdate::SendImageEnd() {
    EndDisplay();  // the status field still holds the single space
    ctx_.SendCommand(CMD_IMAGE_END);
    StartSilence();
    update_.step = UpdateStep::ImageClose;
}

void FirmwareUpdate::Fail() {
    End(UpdateOutcome::EscSilent);
    const std::string text = language_.Text("UpdateFail") + BackupNote();
    engine_.EscSilent();
    ctx_.requests.Message(text, MessageIcon::Exclamation, [this](const HostAnswer&) {
        EndDisplay();
        // paramsLoaded keeps its value; nothing goes out when the box was
        // unplugged while the message was up.
        engine_.TakeBackFromUpdate(UpdateOutcome::EscSilent);
        return CommandResult::Started;
    });
}

}  // namespace quorvex
