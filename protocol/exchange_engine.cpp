#include "protocol/exchange_engine.h"

#include <utility>

#include "files/param_set.h"
#include "protocol/link_words.h"

namespace quorvex {

namespace {

// Polls unanswered this long (52 polls of 30 ms since the last answer)
// declare the ESC gone.
constexpr std::uint32_t kEscGoneSilenceMs = 1560;
// A lead moved to another ESC leaves the polls unanswered at least this long
// (5 polls); the ESC that answers next is read anew before anything goes out.
constexpr std::uint32_t kRereadSilenceMs = 150;
// The same silence in a parameter read: this many requests unanswered in a
// row (ticks are never early; one held up by a message counts once).
constexpr std::uint8_t kRereadSilentReads = kRereadSilenceMs / kExchangePeriodMs;
constexpr std::uint8_t kVersionRetries = 20;         // repeats after the first version query
constexpr std::uint8_t kSettleTickCount = 20;        // ticks after a parameter write
constexpr std::uint32_t kReadBackPauseMs = 1000;     // then this pause before the read-back
constexpr std::uint32_t kParamRetryPauseMs = 100;    // before a repeated read, see PausesBeforeRepeat

// Signed distance from now to a time on the clock; survives the counter's wrap.
std::int32_t Until(std::uint32_t at, std::uint32_t now) { return static_cast<std::int32_t>(at - now); }

bool PausesBeforeRepeat(std::uint8_t kind) {
    return kind == ESC_AIR || kind == ESC_AIR_BEC || kind == ESC_MULTI;
}

}  // namespace

void ExchangeEngine::Tick() {
    inTick_ = true;
    TickSteps();
    inTick_ = false;
}

void ExchangeEngine::TickSteps() {
    if (!ctx_.link.IsOpen()) return;
    tickStartMs_ = ctx_.clock.NowMs();
    if (pause_.active) {
        EndPause();
        return;
    }
    if (periodDue_) StartTicks(periodMs_);  // the tick after a short pause

    std::array<std::uint8_t, kReplyRoom> reply{};
    std::uint32_t count = 0;
    if (!ctx_.link.Read(reply.data(), kReplyRoom, count)) count = 0;  // a failed read is silence
    if (count > kReplyRoom) count = kReplyRoom;
    Step(reply.data(), count);
}

void ExchangeEngine::Step(const std::uint8_t* reply, std::uint32_t count) {
    if (count > 0) lastHeardMs_ = ctx_.clock.NowMs();
    switch (state_.exchangeStep) {
    case ExchangeStep::LinkIdent:
        StepLinkIdent(reply, count);
        break;
    case ExchangeStep::Polling:
        StepPolling(reply);
        break;
    case ExchangeStep::VersionQuery:
        StepVersionQuery(reply, count);
        break;
    case ExchangeStep::ParamRead:
        StepParamRead(reply, count);
        break;
    case ExchangeStep::Settle:
        StepSettle();
        break;
    case ExchangeStep::Update:
        update_->Tick(reply, count);
        break;
    case ExchangeStep::KeepHistory: {
        // A copy: the call ends the hold when it sends the frame.
        const std::function<void()> poll = writeHold_;
        if (poll) poll();
        break;
    }
    case ExchangeStep::Idle:
        break;
    }
}

void ExchangeEngine::Pause(std::uint32_t ms) {
    const std::uint32_t now = ctx_.clock.NowMs();
    pause_.active = true;
    pause_.endMs = now + ms;
    pause_.nextTickMs = tickStartMs_ + periodMs_;
    pause_.tickAtEnd = Until(pause_.endMs, pause_.nextTickMs) >= 0;
    pause_.then = AfterPause::Nothing;
    periodDue_ = false;
    StartTicksOnce(ms);
}

void ExchangeEngine::EndPause() {
    const std::uint32_t now = ctx_.clock.NowMs();
    const std::int32_t left = Until(pause_.endMs, now);
    if (left > 0) {  // an early tick: the pause is not over yet
        StartTicksOnce(static_cast<std::uint32_t>(left));
        return;
    }
    const PauseState pause = pause_;
    pause_ = {};
    const std::uint64_t generation = timerGeneration_;
    switch (pause.then) {
    case AfterPause::ReadBack:
        ctx_.Status(language_.Text("okey"));
        state_.exchangeStep = ExchangeStep::ParamRead;
        SendReadRequest();
        break;
    case AfterPause::RepeatRead:
        ctx_.Send(request_);
        break;
    case AfterPause::Nothing:
        if (state_.exchangeStep == ExchangeStep::Update) update_->PauseOver();
        break;
    }
    // The step restarted or stopped the ticks itself, or the box went.
    if (generation != timerGeneration_ || !ctx_.link.IsOpen()) return;
    if (!pause.tickAtEnd) {
        // The tick that came before the pause comes at its time, then the period.
        const std::int32_t wait = Until(pause.nextTickMs, ctx_.clock.NowMs());
        StartTicksOnce(wait > 0 ? static_cast<std::uint32_t>(wait) : 1);
        periodDue_ = true;
        return;
    }
    // A pause that outlasted the period is followed at once by the tick it
    // held up; it takes a reply already waiting.  Nothing waiting is no
    // silence: the reply is only due within the next period.
    StartTicks(periodMs_);
    tickStartMs_ = ctx_.clock.NowMs();
    std::array<std::uint8_t, kReplyRoom> reply{};
    std::uint32_t count = 0;
    if (!ctx_.link.Read(reply.data(), kReplyRoom, count)) count = 0;
    if (count > kReplyRoom) count = kReplyRoom;
    if (count > 0) Step(reply.data(), count);
}

void ExchangeEngine::StepLinkIdent(const std::uint8_t* reply, std::uint32_t count) {
    if (reply[0] != RSP_LINK_VERSION) return;  // waits without a limit, sends nothing
    linkVersion_ = LinkVersionText(reply, count);
    ctx_.Events().LinkVersionRead(linkVersion_);
    state_.linkReady = true;
    ctx_.SendCommand(CMD_POLL);
    EnterPolling();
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
            // Right after a failed update the ESC may have missed the abandon:
            // the first answer gets it once more instead of the poll.
            ctx_.SendCommand(pendingAbandon_ ? CMD_UPDATE_ABANDON : CMD_POLL);
            pendingAbandon_ = false;
        } else {
            pendingAbandon_ = false;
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
        pendingAbandon_ = false;
        ctx_.SendCommand(CMD_POLL);
        return;
    default: {
        const std::uint32_t silentMs = ctx_.clock.NowMs() - pollSilenceSince_;
        if (silentMs >= kEscGoneSilenceMs && !state_.escGone) {
            state_.paramsLoaded = false;
            state_.escConnected = false;
            state_.escLoaderOnly = false;
            RepaintLamps();
            state_.escGone = true;
            DropWriteProof();
        }
        if (!state_.escGone) ++state_.retryCount;
        if (state_.paramsLoaded && silentMs >= kRereadSilenceMs) {
            // ESCs carry no serial number: what answers after the silence may
            // be another one.  Its set is read before any command goes out.
            state_.paramsLoaded = false;
            reread_.pending = true;
            reread_.kind = state_.kind;
            reread_.version = lastVersion_;
            reread_.reply = lastReply_;
        }
        pendingAbandon_ = false;
        ctx_.SendCommand(CMD_POLL);
        return;
    }
    }
}

void ExchangeEngine::StepVersionQuery(const std::uint8_t* reply, std::uint32_t count) {
    if (count == kVersionReplyLength) {
        ResetRetries();
        state_.kind = reply[1];
        lastVersion_.assign(reply, reply + count);
        escVersion_ = EscVersionText(reply);
        ctx_.Events().EscVersionRead(escVersion_);
        SendReadRequest();
        state_.exchangeStep = ExchangeStep::ParamRead;
        return;
    }
    if (count >= 1 && count < kVersionReplyLength) {
        ctx_.SendCommand(CMD_POLL);  // not a failure: back to polling
        EnterPolling();
        return;
    }
    ++state_.retryCount;
    if (state_.retryCount <= kVersionRetries) {
        ctx_.SendCommand(CMD_GET_VERSION);
        return;
    }
    state_.escConnected = false;
    RepaintLamps();
    DropWriteProof();
    ctx_.requests.Message(
        language_.MessageText("versionFail"), MessageIcon::Exclamation,
        [this](const HostAnswer&) {
            ResetRetries();
            ResumePolling();
            return CommandResult::Started;
        },
        AnswerNeeds::Link);
}

void ExchangeEngine::StepParamRead(const std::uint8_t* reply, std::uint32_t count) {
    if (count == 0) {
        if (silentReads_ < 0xFF) ++silentReads_;
        ctx_.Send(request_);  // no limit on repeats
        return;
    }
    silentReads_ = 0;
    const std::uint32_t expected = ParamReplyLengthFor(state_.kind);
    const bool accepted = expected == 0 || count == expected;  // unknown kinds: any reply
    if (!accepted) {
        if (PausesBeforeRepeat(state_.kind)) {
            Pause(kParamRetryPauseMs);
            pause_.then = AfterPause::RepeatRead;
            return;
        }
        SendReadRequest();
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
    const bool sameSet = reread && reread_.kind == state_.kind && reread_.version == lastVersion_ &&
                         reread_.reply == lastReply_;
    reread_ = {};
    ctx_.SendCommand(CMD_POLL);
    EnterPolling();
    ReportParamReply(reread, sameSet);
    hooks_->ParamReplyDone();
    if (std::function<void(bool)> then = std::exchange(writeProof_, {})) then(sameSet);
}

void ExchangeEngine::ReportParamReply(bool afterSilence, bool sameSet) {
    // The texts of a reply to be shown are a use of the language file of
    // their own: read afresh, once, before the reply is decoded with them.
    if (!sameSet) language_.Reload();
    ParamReply read;
    read.shape = ShapeOf(state_);
    read.set = DecodeReply(lastReply_);
    read.afterSilence = afterSilence;
    read.sameSet = sameSet;
    ctx_.Events().ParamReplyRead(read);
    if (sameSet) return;  // the status line keeps what it says
    if (ParamFrameLengthFor(state_.kind) == 0) {
        // An ESC of a kind without a parameter block would otherwise read
        // "OK" over empty lists.
        ctx_.Status(WithNumber(language_.MessageText("unknownKind"), std::to_string(state_.kind)));
    } else {
        ctx_.Status(language_.Text("okey"));
    }
    if (afterSilence) ctx_.Status(language_.MessageText("escChanged"));
}

void ExchangeEngine::StepSettle() {
    ++state_.settleTicks;
    if (state_.settleTicks < kSettleTickCount) return;
    state_.settleTicks = 0;
    Pause(kReadBackPauseMs);  // lets the ESC store the parameters
    pause_.then = AfterPause::ReadBack;
}

bool ExchangeEngine::ParamReadSilent() const {
    return state_.exchangeStep == ExchangeStep::ParamRead && silentReads_ >= kRereadSilentReads;
}

void ExchangeEngine::SendReadRequest() {
    silentReads_ = 0;
    request_ = {};
    request_.SetCommand(CMD_READ_PARAMS);
    ctx_.Send(request_);
}

ParamSet ExchangeEngine::DecodeReply(const std::vector<std::uint8_t>& reply) const {
    ParamSet set = DecodeParamSet(language_.File(), state_.kind, reply, ctx_.gearingMax);
    set.escVersion = escVersion_;
    set.linkVersion = linkVersion_;
    return set;
}

bool ExchangeEngine::BeginCommand() {
    language_.Reload();
    if (state_.linkReady && state_.escConnected) return true;
    ctx_.ShowMessage(NotConnectedText(language_, ctx_.linkReport), MessageIcon::Exclamation);
    ctx_.Events().CommandRefused(CommandResult::NotConnected);
    return false;
}

void ExchangeEngine::LinkOpened() {
    StopTimer();
    state_.exchangeStep = ExchangeStep::LinkIdent;
    StartTicks(kExchangePeriodMs);
}

void ExchangeEngine::LinkLost() {
    ctx_.requests.LinkLost();
    reread_ = {};
    DropWriteProof();
    state_.paramsLoaded = false;
    state_.escConnected = false;
    state_.escLoaderOnly = false;
    state_.linkReady = false;
    pendingAbandon_ = false;
    StopTimer();
    state_.exchangeStep = ExchangeStep::Idle;  // nothing is under way without a link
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
    DropWriteProof();  // another command takes the exchange
    StopTimer();
    ctx_.link.Flush();
    if (UpdateUnderWay()) update_->CutShort();
}

void ExchangeEngine::StartParamRead() {
    InterruptExchange();
    pendingAbandon_ = false;
    if (reread_.pending) {
        // After a silence the kind and version are read again first; the
        // values read then replace the panel's, as a read does.
        reread_ = {};
        ResetRetries();
        state_.exchangeStep = ExchangeStep::VersionQuery;
        ctx_.SendCommand(CMD_GET_VERSION);
    } else {
        state_.exchangeStep = ExchangeStep::ParamRead;
        SendReadRequest();
    }
    StartTicks(kExchangePeriodMs);
}

void ExchangeEngine::StartSettle(const FrameBuffer& frame) {
    InterruptExchange();
    pendingAbandon_ = false;
    state_.exchangeStep = ExchangeStep::Settle;
    ctx_.Send(frame);
    state_.settleTicks = 0;
    StartTicks(kExchangePeriodMs);
}

void ExchangeEngine::ResumePolling() {
    StartTicks(kExchangePeriodMs);
    pendingAbandon_ = false;
    ctx_.SendCommand(CMD_POLL);
    EnterPolling();
}

void ExchangeEngine::StopTicks() { StopTimer(); }

void ExchangeEngine::HandToUpdate(const FrameBuffer& first) {
    pendingAbandon_ = false;
    ctx_.Send(first);
    state_.exchangeStep = ExchangeStep::Update;
    StartTicks(kUpdatePeriodMs);
}

void ExchangeEngine::HoldForUpdate(std::uint32_t pollMs) {
    pendingAbandon_ = false;
    state_.exchangeStep = ExchangeStep::Update;
    StartTicks(pollMs);
}

void ExchangeEngine::HoldForWrite(std::uint32_t pollMs, std::function<void()> poll) {
    InterruptExchange();
    pendingAbandon_ = false;
    writeHold_ = std::move(poll);
    state_.exchangeStep = ExchangeStep::KeepHistory;
    StartTicks(pollMs);
}

void ExchangeEngine::TakeBackFromUpdate(UpdateOutcome outcome) {
    const bool abandon = outcome == UpdateOutcome::Abandoned || outcome == UpdateOutcome::EscSilent;
    if (outcome == UpdateOutcome::Abandoned) {
        StopTimer();
        ctx_.link.Flush();  // a late ack must not be taken for a poll answer
    }
    if (outcome == UpdateOutcome::Done || outcome == UpdateOutcome::Abandoned) ForgetParams();
    ResetRetries();
    if (!ctx_.link.IsOpen()) return;
    StartTicks(kExchangePeriodMs);
    ctx_.SendCommand(abandon ? CMD_UPDATE_ABANDON : CMD_POLL);
    EnterPolling();
    pendingAbandon_ = abandon;
}

void ExchangeEngine::RestartTicks() { StartTicks(periodMs_); }

bool ExchangeEngine::NeedsReadBeforeWrite() const {
    return state_.paramsLoaded && ctx_.clock.NowMs() - lastHeardMs_ >= kRereadSilenceMs;
}

void ExchangeEngine::ProveSameEscThen(std::function<void(bool same)> then) {
    InterruptExchange();
    pendingAbandon_ = false;
    reread_.pending = true;
    reread_.kind = state_.kind;
    reread_.version = lastVersion_;
    reread_.reply = lastReply_;
    state_.paramsLoaded = false;
    writeProof_ = std::move(then);
    ResetRetries();
    state_.exchangeStep = ExchangeStep::VersionQuery;
    ctx_.SendCommand(CMD_GET_VERSION);
    StartTicks(kExchangePeriodMs);
}

void ExchangeEngine::DropWriteProof() {
    if (std::function<void(bool)> then = std::exchange(writeProof_, {})) then(false);
}

void ExchangeEngine::EnterPolling() {
    state_.exchangeStep = ExchangeStep::Polling;
    state_.retryCount = 0;
    pollSilenceSince_ = ctx_.clock.NowMs();
}

void ExchangeEngine::ResetRetries() {
    state_.retryCount = 0;
    state_.escGone = false;
    pollSilenceSince_ = ctx_.clock.NowMs();
}

void ExchangeEngine::StartTicks(std::uint32_t periodMs) {
    periodMs_ = periodMs;
    periodDue_ = false;
    pause_ = {};
    ++timerGeneration_;
    ctx_.timers.StartTimer(TIMER_EXCHANGE, periodMs);
}

void ExchangeEngine::StartTicksOnce(std::uint32_t ms) {
    ++timerGeneration_;
    ctx_.timers.StartTimer(TIMER_EXCHANGE, ms);
}

void ExchangeEngine::StopTimer() {
    periodDue_ = false;
    pause_ = {};
    ++timerGeneration_;
    ctx_.timers.StopTimer(TIMER_EXCHANGE);
}

void ExchangeEngine::WaitForAnswer() {
    awaited_.ticked = ctx_.timers.IsRunning(TIMER_EXCHANGE);
    if (awaited_.ticked) {
        ++timerGeneration_;
        ctx_.timers.StopTimer(TIMER_EXCHANGE);  // a pause under way stays
    }
    awaited_.generation = timerGeneration_;
}

void ExchangeEngine::AnswerCame() {
    // Restarted or stopped meanwhile (the box went, a command took over):
    // that stands.
    if (!awaited_.ticked || awaited_.generation != timerGeneration_ || !ctx_.link.IsOpen()) return;
    if (pause_.active) {
        const std::int32_t left = Until(pause_.endMs, ctx_.clock.NowMs());
        StartTicksOnce(left > 0 ? static_cast<std::uint32_t>(left) : 1);
        return;
    }
    StartTicks(periodMs_);
}

}  // namespace quorvex
