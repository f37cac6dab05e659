#include "protocol/exchange_engine.h"

#include "files/param_set.h"

namespace quorvex {

namespace {

constexpr std::uint8_t kSilentPollsTolerated = 50;  // the 52nd silent poll declares the ESC gone
// A lead moved to another ESC leaves at least this many polls (150 ms)
// unanswered; the ESC that answers next is read anew before anything goes out.
constexpr std::uint8_t kSilentPollsForReread = 5;
constexpr std::uint8_t kVersionRetries = 20;         // repeats after the first version query
constexpr std::uint8_t kSettleTickCount = 20;        // ticks after a parameter write
constexpr std::uint32_t kReadBackPauseMs = 1000;     // then this pause before the read-back
constexpr std::uint32_t kParamRetryPauseMs = 100;    // before a repeated read, see PausesBeforeRepeat
constexpr const char* kVersionFailText = "Failed to get ESC Version";

bool PausesBeforeRepeat(std::uint8_t kind) {
    return kind == ESC_AIR || kind == ESC_AIR_BEC || kind == ESC_MULTI;
}

}  // namespace

void ExchangeEngine::Tick() {
    if (!ctx_.link.IsOpen()) return;

    std::array<std::uint8_t, kReplyRoom> reply{};
    std::uint32_t count = 0;
    if (!ctx_.link.Read(reply.data(), kReplyRoom, count)) count = 0;  // a failed read is silence
    if (count > kReplyRoom) count = kReplyRoom;

    switch (state_.exchangeStep) {
    case ExchangeStep::LinkIdent:
        StepLinkIdent(reply.data(), count);
        break;
    case ExchangeStep::Polling:
        StepPolling(reply.data());
        break;
    case ExchangeStep::VersionQuery:
        StepVersionQuery(reply.data(), count);
        break;
    case ExchangeStep::ParamRead:
        StepParamRead(reply.data(), count);
        break;
    case ExchangeStep::Settle:
        StepSettle();
        break;
    case ExchangeStep::Update:
        hooks_->UpdateTick(reply.data(), count);
        break;
    case ExchangeStep::Idle:
        break;
    }
}

void ExchangeEngine::StepLinkIdent(const std::uint8_t* reply, std::uint32_t count) {
    if (reply[0] != RSP_LINK_VERSION) return;  // waits without a limit, sends nothing
    linkVersion_ = LinkVersionText(reply, count);
    ctx_.Events().LinkVersionRead(linkVersion_);
    state_.linkReady = true;
    ctx_.SendCommand(CMD_POLL);
    state_.exchangeStep = ExchangeStep::Polling;
    RepaintLamps();
}

void ExchangeEngine::StepPolling(const std::uint8_t* reply) {
    switch (reply[0]) {
    case RSP_PRESENT:
        ResetRetries();
        state_.escConnected = true;
        if (state_.escLoaderOnly) {
            // A normal ESC answers where a loader did: its panel comes back,
            // and its version and parameters are read before anything else.
            ctx_.Events().ParamPanelEnabled(true);
            state_.paramsLoaded = false;
        }
        state_.escLoaderOnly = false;
        RepaintLamps();
        if (state_.paramsLoaded) {
            // Repeats the last one-byte frame: normally CMD_POLL, but
            // CMD_UPDATE_ABANDON right after a failed update.
            ctx_.frame.length = 1;
            ctx_.SendFrame();
        } else {
            ctx_.SendCommand(CMD_GET_VERSION);
            state_.exchangeStep = ExchangeStep::VersionQuery;
        }
        return;
    case RSP_UPDATE_ONLY:
        ResetRetries();
        state_.escConnected = true;
        state_.escLoaderOnly = true;
        RepaintLamps();
        ctx_.Events().ParamPanelEnabled(false);
        ctx_.SendCommand(CMD_POLL);
        return;
    default:
        if (state_.retryCount > kSilentPollsTolerated && !state_.escGone) {
            state_.paramsLoaded = false;
            state_.escConnected = false;
            state_.escLoaderOnly = false;
            RepaintLamps();
            state_.escGone = true;
        }
        if (!state_.escGone) ++state_.retryCount;
        if (state_.paramsLoaded && state_.retryCount >= kSilentPollsForReread) {
            // ESCs carry no serial number: what answers after the silence may
            // be another one.  Its set is read before any command goes out.
            state_.paramsLoaded = false;
            reread_.pending = true;
            reread_.kind = state_.escType;
            reread_.version = lastVersion_;
            reread_.reply = lastReply_;
        }
        ctx_.SendCommand(CMD_POLL);
        return;
    }
}

void ExchangeEngine::StepVersionQuery(const std::uint8_t* reply, std::uint32_t count) {
    if (count == kVersionReplyLength) {
        ResetRetries();
        state_.escType = reply[1];
        lastVersion_.assign(reply, reply + count);
        escVersion_ = EscVersionText(reply);
        ctx_.Events().EscVersionRead(escVersion_);
        ctx_.SendCommand(CMD_READ_PARAMS);
        state_.exchangeStep = ExchangeStep::ParamRead;
        return;
    }
    if (count >= 1 && count < kVersionReplyLength) {
        ctx_.SendCommand(CMD_POLL);  // not a failure: back to polling
        state_.exchangeStep = ExchangeStep::Polling;
        return;
    }
    ++state_.retryCount;
    if (state_.retryCount <= kVersionRetries) {
        ctx_.SendCommand(CMD_GET_VERSION);
        return;
    }
    // The box's message loop would deliver further ticks, so stop first.
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    state_.escConnected = false;
    RepaintLamps();
    ctx_.ShowMessage(kVersionFailText, MessageIcon::Exclamation);
    ResetRetries();
    if (!ctx_.link.IsOpen()) return;  // the box was unplugged while the message was up
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
    ctx_.SendCommand(CMD_POLL);
    state_.exchangeStep = ExchangeStep::Polling;
}

void ExchangeEngine::StepParamRead(const std::uint8_t* reply, std::uint32_t count) {
    if (count == 0) {
        ctx_.SendFrame();  // the buffer still holds the read request; no limit on repeats
        return;
    }
    const std::uint32_t expected = ParamReplyLengthFor(state_.escType);
    const bool accepted = expected == 0 || count == expected;  // unknown kinds: any reply
    if (!accepted) {
        if (PausesBeforeRepeat(state_.escType)) ctx_.link.DelayMs(kParamRetryPauseMs);
        ctx_.SendCommand(CMD_READ_PARAMS);
        return;
    }

    // The turbo lists depend on paramReplyLength, so it is set before the panel.
    state_.paramReplyLength = static_cast<std::uint8_t>(count);
    state_.paramsLoaded = true;
    lastReply_.assign(reply, reply + count);
    // After a silence: the same ESC (kind, version and set as the panel was
    // read from) keeps the user's unsent changes on the panel; any other
    // shows its own values, and the user learns the changes were not sent.
    const bool reread = reread_.pending;
    const bool sameEsc = reread && reread_.kind == state_.escType && reread_.version == lastVersion_ &&
                         reread_.reply == lastReply_;
    reread_ = {};
    if (!sameEsc) hooks_->ShowParamReply(reply);
    if (reread && !sameEsc) ctx_.Status(language_.MessageText("escChanged"));
    ctx_.SendCommand(CMD_POLL);
    state_.exchangeStep = ExchangeStep::Polling;
    ctx_.Events().ParamsRead(DecodeReply(lastReply_));
    hooks_->ParamReplyDone();
}

void ExchangeEngine::StepSettle() {
    ++state_.settleTicks;
    if (state_.settleTicks < kSettleTickCount) return;
    state_.settleTicks = 0;
    const std::string okey = language_.Text("okey");
    ctx_.clock.SleepMs(kReadBackPauseMs);  // lets the ESC store the parameters
    ctx_.Status(okey);
    state_.exchangeStep = ExchangeStep::ParamRead;
    ctx_.SendCommand(CMD_READ_PARAMS);
}

ParamSet ExchangeEngine::DecodeReply(const std::vector<std::uint8_t>& reply) const {
    ParamSet set = DecodeParamSet(language_.File(), state_.escType, reply, ctx_.gearingMax);
    set.escVersion = escVersion_;
    set.linkVersion = linkVersion_;
    return set;
}

bool ExchangeEngine::BeginCommand() {
    language_.Reload();
    if (state_.linkReady && state_.escConnected) return true;
    ctx_.ShowMessage(language_.Text("linkNoEstablished"), MessageIcon::Exclamation);
    ctx_.Events().CommandRefused(CommandResult::NotConnected);
    return false;
}

void ExchangeEngine::LinkOpened() {
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    state_.exchangeStep = ExchangeStep::LinkIdent;
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

void ExchangeEngine::LinkLost() {
    reread_ = {};
    state_.paramsLoaded = false;
    state_.escConnected = false;
    state_.escLoaderOnly = false;
    state_.linkReady = false;
}

void ExchangeEngine::RepaintLamps() {
    ctx_.host.RepaintLamps();
    if (state_.linkReady == lampsTold_[0] && state_.escConnected == lampsTold_[1]) return;
    lampsTold_ = {state_.linkReady, state_.escConnected};
    ctx_.Events().ConnectionChanged(state_.linkReady, state_.escConnected);
}

void ExchangeEngine::EscSilent() {
    state_.escConnected = false;
    RepaintLamps();
}

void ExchangeEngine::InterruptExchange() {
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    ctx_.link.Flush();
    if (UpdateUnderWay()) hooks_->UpdateCutShort();
}

void ExchangeEngine::TakeOverExchange(ExchangeStep step) {
    InterruptExchange();
    state_.exchangeStep = step;
    ctx_.SendFrame();
}

void ExchangeEngine::StartParamRead() {
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
    if (reread_.pending) {
        // After a silence the kind and version are read again first; the
        // values read then replace the panel's, as a read does.
        reread_ = {};
        ResetRetries();
        ctx_.frame.SetCommand(CMD_GET_VERSION);
        TakeOverExchange(ExchangeStep::VersionQuery);
        ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
        return;
    }
    ctx_.frame.SetCommand(CMD_READ_PARAMS);
    TakeOverExchange(ExchangeStep::ParamRead);
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
}

void ExchangeEngine::StartSettle() {
    TakeOverExchange(ExchangeStep::Settle);
    state_.settleTicks = 0;
}

void ExchangeEngine::ResumePolling() {
    ctx_.timers.StartTimer(TIMER_EXCHANGE, kExchangePeriodMs);
    ctx_.SendCommand(CMD_POLL);
    state_.exchangeStep = ExchangeStep::Polling;
}

void ExchangeEngine::ResetRetries() {
    state_.retryCount = 0;
    state_.escGone = false;
}

}  // namespace quorvex
