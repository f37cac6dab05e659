// The exchange engine: one tick of TIMER_EXCHANGE collects what the link
// delivered since the previous tick and advances the current step.  Steps 1
// to 5 live here; the firmware steps 6 to 12 in firmware_update.cpp.
#include <array>

#include "i18n/language_file.h"
#include "params/control_ids.h"
#include "params/panel_layout.h"
#include "protocol/session.h"

namespace quorvex {

namespace {

constexpr std::uint8_t kSilentPollsTolerated = 50;  // the 52nd silent poll declares the ESC gone
constexpr std::uint8_t kEscGone = 255;               // RetryCount while the ESC is gone
constexpr std::uint8_t kVersionRetries = 20;         // repeats after the first version query
constexpr std::uint8_t kSettleTickCount = 20;        // ticks after a parameter write
constexpr std::uint32_t kReadBackPauseMs = 1000;     // then this pause before the read-back
constexpr std::uint32_t kParamRetryPauseMs = 100;    // before a repeated read, kinds 1, 4, 5
constexpr const char* kVersionFailText = "Failed to get ESC Version";

bool PausesBeforeRepeat(std::uint8_t kind) {
    return kind == ESC_AIR || kind == ESC_AIR_BEC || kind == ESC_MULTI;
}

}  // namespace

void Session::Tick() {
    if (!link_.IsOpen()) return;

    std::array<std::uint8_t, kReplyRoom> reply{};
    std::uint32_t count = 0;
    if (!link_.Read(reply.data(), kReplyRoom, count)) count = 0;  // a failed read is silence
    if (count > kReplyRoom) count = kReplyRoom;

    switch (static_cast<ExchangeStepId>(state_.exchangeStep)) {
    case kStepLinkIdent:
        StepLinkIdent(reply.data(), count);
        break;
    case kStepPolling:
        StepPolling(reply.data(), count);
        break;
    case kStepVersionQuery:
        StepVersionQuery(reply.data(), count);
        break;
    case kStepParamRead:
        StepParamRead(reply.data(), count);
        break;
    case kStepSettle:
        StepSettle();
        break;
    case kStepUpdateHandshake:
    case kStepBlockHeader:
    case kStepBlockData:
    case kStepBlockAck:
    case kStepLastBlock:
    case kStepLastAck:
    case kStepImageClose:
        StepUpdate(reply.data(), count);
        break;
    case kStepIdle:
    default:
        break;  // idle
    }
}

void Session::StepLinkIdent(const std::uint8_t* reply, std::uint32_t count) {
    if (reply[0] != RSP_LINK_VERSION) return;  // waits without a limit, sends nothing
    view_.SetText(ids::kLinkVersionField, LinkVersionText(reply, count));
    state_.linkReady = true;
    SendCommand(CMD_POLL);
    state_.exchangeStep = kStepPolling;
    RepaintLamps();
}

void Session::StepPolling(const std::uint8_t* reply, std::uint32_t /*count*/) {
    switch (reply[0]) {
    case RSP_PRESENT:
        state_.retryCount = 0;
        state_.escConnected = true;
        state_.escLoaderOnly = false;
        RepaintLamps();
        if (state_.paramsLoaded) {
            // Repeats the last one-byte frame: normally CMD_POLL, but
            // CMD_UPDATE_ABANDON right after a failed update.
            frame_.length = 1;
            SendFrame();
        } else {
            SendCommand(CMD_GET_VERSION);
            state_.exchangeStep = kStepVersionQuery;
        }
        return;
    case RSP_UPDATE_ONLY:
        state_.retryCount = 0;
        state_.escConnected = true;
        state_.escLoaderOnly = true;
        RepaintLamps();
        DisableParamPanel(view_);
        SendCommand(CMD_POLL);
        return;
    default:
        if (state_.retryCount > kSilentPollsTolerated && state_.retryCount != kEscGone) {
            state_.paramsLoaded = false;
            state_.escConnected = false;
            state_.escLoaderOnly = false;
            RepaintLamps();
            state_.retryCount = kEscGone;
        }
        if (state_.retryCount != kEscGone) ++state_.retryCount;
        SendCommand(CMD_POLL);
        return;
    }
}

void Session::StepVersionQuery(const std::uint8_t* reply, std::uint32_t count) {
    if (count == kVersionReplyLength) {
        state_.retryCount = 0;
        state_.escType = reply[1];
        view_.SetText(ids::kEscVersionField, EscVersionText(reply));
        SendCommand(CMD_READ_PARAMS);
        state_.exchangeStep = kStepParamRead;
        return;
    }
    if (count >= 1 && count < kVersionReplyLength) {
        SendCommand(CMD_POLL);  // not a failure: back to polling
        state_.exchangeStep = kStepPolling;
        return;
    }
    ++state_.retryCount;
    if (state_.retryCount <= kVersionRetries) {
        SendCommand(CMD_GET_VERSION);
        return;
    }
    // The box's message loop would deliver further ticks, so stop first.
    timers_.StopTimer(TIMER_EXCHANGE);
    state_.escConnected = false;
    RepaintLamps();
    ShowMessage(kVersionFailText, MessageIcon::Exclamation);
    state_.retryCount = 0;
    if (!link_.IsOpen()) return;  // the box was unplugged while the message was up
    timers_.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
    SendCommand(CMD_POLL);
    state_.exchangeStep = kStepPolling;
}

void Session::StepParamRead(const std::uint8_t* reply, std::uint32_t count) {
    if (count == 0) {
        SendFrame();  // the buffer still holds the read request; no limit on repeats
        return;
    }
    const std::uint32_t expected = ParamReplyLengthFor(state_.escType);
    const bool accepted = expected == 0 || count == expected;  // unknown kinds: any reply
    if (!accepted) {
        if (PausesBeforeRepeat(state_.escType)) link_.DelayMs(kParamRetryPauseMs);
        SendCommand(CMD_READ_PARAMS);
        return;
    }

    if (state_.escType == ESC_AIR || state_.escType == ESC_AIR_BEC) {
        ShowGearingCalculator(view_, state_.escType);
    } else if (state_.escType == ESC_MULTI) {
        ShowMultiPanel(view_);
    }
    state_.paramReplyLength = static_cast<std::uint8_t>(count);
    state_.paramsLoaded = true;
    lastReply_.assign(reply, reply + count);
    // The turbo lists depend on paramReplyLength, so it is set first.  The
    // fill is a use of the language file of its own: read afresh, once.
    language_.Reload();
    FillParamTexts(language_, view_, state_.escType, state_.paramReplyLength);
    DecodeParamReply(reply);
    view_.SetText(ids::kStatusField, language_.Text("okey"));
    SendCommand(CMD_POLL);
    state_.exchangeStep = kStepPolling;
    events_->ParamsRead(state_.escType, lastReply_);
    AfterParamReply();
}

void Session::StepSettle() {
    ++state_.settleTicks;
    if (state_.settleTicks < kSettleTickCount) return;
    state_.settleTicks = 0;
    const std::string okey = language_.Text("okey");
    clock_.SleepMs(kReadBackPauseMs);  // lets the ESC store the parameters
    view_.SetText(ids::kStatusField, okey);
    state_.exchangeStep = kStepParamRead;
    SendCommand(CMD_READ_PARAMS);
}

}  // namespace quorvex
