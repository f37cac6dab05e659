// The exchange engine: one tick of TIMER_EXCHANGE collects what the link
// delivered since the previous tick and advances the current step.  It finds
// the link box and the ESC, reads the ESC's version and parameters and lets a
// parameter write settle; an accepted parameter reply goes out decoded, as
// one event, a firmware update is carried by UpdateTicks, and the session
// follows a reply up through ExchangeHooks.  The engine alone starts and stops
// TIMER_EXCHANGE: a wait between two frames is a pause that the timer ends,
// never a sleep, and while a message or question is open at the host the
// exchange waits for its answer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/frames.h"
#include "files/param_set.h"
#include "protocol/engine_state.h"
#include "protocol/outcomes.h"
#include "protocol/timers.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"

namespace quorvex {

// The firmware update, while it holds the exchange (ExchangeStep::Update).
class UpdateTicks {
public:
    virtual ~UpdateTicks() = default;
    // A tick of TIMER_EXCHANGE with the bytes it read.
    virtual void Tick(const std::uint8_t* reply, std::uint32_t count) = 0;
    // A pause asked for by the update (ExchangeEngine::Pause) is over.
    virtual void PauseOver() = 0;
    // The engine takes the exchange away from the update under way.
    virtual void CutShort() = 0;
};

// What the session does after an accepted parameter reply was reported
// (SessionEvents::ParamReplyRead), with polling resumed: a write's
// read-back is checked, an undo withdrawn, saved settings offered back.
class ExchangeHooks {
public:
    virtual ~ExchangeHooks() = default;
    virtual void ParamReplyDone() = 0;
};

class ExchangeEngine final : private AnswerWait {
public:
    ExchangeEngine(SessionContext& ctx, SessionLanguage& language) : ctx_(ctx), language_(language) {
        ctx_.requests.SetWait(this);
    }
    ~ExchangeEngine() override { ctx_.requests.SetWait(nullptr); }
    ExchangeEngine(const ExchangeEngine&) = delete;
    ExchangeEngine& operator=(const ExchangeEngine&) = delete;
    void SetHooks(ExchangeHooks& hooks, UpdateTicks& update) {
        hooks_ = &hooks;
        update_ = &update;
    }

    void Tick();
    // True while Tick runs.
    bool InTick() const { return inTick_; }

    const EngineState& State() const { return state_; }
    // The bytes of the last accepted parameter reply (empty before the first).
    const std::vector<std::uint8_t>& LastParamReply() const { return lastReply_; }
    // The versions as the link box's and the ESC's last replies gave them ("" before).
    const std::string& LinkVersion() const { return linkVersion_; }
    const std::string& EscVersion() const { return escVersion_; }
    // The set reply stands for in the ESC's kind, with the versions.
    ParamSet DecodeReply(const std::vector<std::uint8_t>& reply) const;
    // True while a firmware update holds the exchange.
    bool UpdateUnderWay() const { return state_.exchangeStep == ExchangeStep::Update; }
    // True while a parameter read has gone unanswered as many ticks in a row
    // as a lead moved to another ESC leaves the polls (5): whatever answers
    // it may be another ESC.
    bool ParamReadSilent() const;

    // The start of every user command: the language file is read afresh (the
    // command's texts then come from memory), and the "linkNoEstablished"
    // message is shown and false returned unless the link box and the ESC
    // are both connected.
    bool BeginCommand();

    // The link box opened and was sent its connect report: LinkIdent awaits its
    // version, TIMER_EXCHANGE restarted.
    void LinkOpened();
    // The link box went: both lamps dark, no parameters (lamps not repainted),
    // the exchange stopped and Idle; an open request whose answer would go
    // on that box acts on nothing when answered.
    void LinkLost();
    void ForgetParams() {
        state_.paramsLoaded = false;
        reread_ = {};
        DropWriteProof();
    }
    // Asks the host to repaint the lamps; tells the events when either changed.
    void RepaintLamps();
    // The ESC fell silent during a wait of its own: lower lamp dark.
    void EscSilent();

    // Stops TIMER_EXCHANGE and drains the link; an update under way is cut
    // short, a pause dropped.
    void InterruptExchange();
    // Sends CMD_READ_PARAMS in ParamRead with TIMER_EXCHANGE restarted.
    void StartParamRead();
    // Sends the parameter frame and lets it settle from the first tick.
    void StartSettle(const FrameBuffer& frame);
    // TIMER_EXCHANGE at 30 ms, CMD_POLL, Polling.
    void ResumePolling();
    // The session ends: no further ticks.
    void StopTicks();

    // A firmware update takes the exchange: its first frame goes out, every
    // tick goes to UpdateTicks::Tick, at the update's period.
    void HandToUpdate(const FrameBuffer& first);
    // The same before the update's first frame may go out: nothing is sent,
    // and the update is handed a tick every pollMs until it sends its first.
    void HoldForUpdate(std::uint32_t pollMs);
    // A parameter write before its frame may go out (KeepHistory): nothing
    // is sent, and poll is called every pollMs until it sends the frame
    // (StartSettle) or gives up (ResumePolling).
    void HoldForWrite(std::uint32_t pollMs, std::function<void()> poll);
    // The update gives the exchange back and says how it ended: Done and
    // Abandoned forget the parameters (the ESC's firmware changed or may
    // have); Abandoned and EscSilent send the abandon frame.  Polling resumes
    // at 30 ms, when the link is still open.
    void TakeBackFromUpdate(UpdateOutcome outcome);
    // Restarts the update's ticks from now (after a block's bytes went out).
    void RestartTicks();

    // True when a write must not go out on the set last read: nothing came
    // from the ESC for as long as a lead moved to another ESC keeps the polls
    // unanswered (a question held the exchange, say), so what answers now may
    // be another ESC.
    bool NeedsReadBeforeWrite() const;
    // Reads the kind, version and set again (as after a silence), then calls
    // then(true) when they are those last read, then(false) when another set
    // answers or the read is given up (the ESC or the box went, another
    // command took the exchange).
    void ProveSameEscThen(std::function<void(bool same)> then);

    // Holds the exchange for ms: no tick reads or sends meanwhile, and the
    // tick at exactly that time ends the pause, in the engine's own step or
    // through UpdateTicks::PauseOver.  Ticks then go on as they would
    // have had the pause been spent inside the tick that asked for it.
    void Pause(std::uint32_t ms);

private:
    // What ends an engine pause (an update's pauses end in the update).
    enum class AfterPause : std::uint8_t { Nothing, ReadBack, RepeatRead };

    // AnswerWait: the first open request stops the ticks (a pause under way
    // keeps its end); the last answer resumes them unless the exchange was
    // restarted or stopped meanwhile.
    void WaitForAnswer() override;
    void AnswerCame() override;

    void TickSteps();
    // Step handlers of Tick (reply = bytes collected this tick).
    void Step(const std::uint8_t* reply, std::uint32_t count);
    void StepLinkIdent(const std::uint8_t* reply, std::uint32_t count);
    void StepPolling(const std::uint8_t* reply);
    void StepVersionQuery(const std::uint8_t* reply, std::uint32_t count);
    void StepParamRead(const std::uint8_t* reply, std::uint32_t count);
    void StepSettle();
    void EndPause();
    void EnterPolling();
    // Reports the reply just accepted, decoded, and says how the read went.
    void ReportParamReply(bool afterSilence, bool sameSet);
    // Sends CMD_READ_PARAMS, kept as the request a silence repeats.
    void SendReadRequest();
    // The retry count of the engine's waits; a reset also ends "ESC gone",
    // as an answer does, and starts the polls' silence anew.
    void ResetRetries();
    // A proof read under way ends without its answer: then(false).
    void DropWriteProof();
    // TIMER_EXCHANGE from now: every periodMs (the exchange's period), or
    // once after ms with the period kept.
    void StartTicks(std::uint32_t periodMs);
    void StartTicksOnce(std::uint32_t ms);
    void StopTimer();

    SessionContext& ctx_;
    SessionLanguage& language_;
    ExchangeHooks* hooks_ = nullptr;
    UpdateTicks* update_ = nullptr;
    EngineState state_;
    std::vector<std::uint8_t> lastReply_;
    std::vector<std::uint8_t> lastVersion_;  // the last accepted version reply
    std::string linkVersion_;
    std::string escVersion_;
    // The set the panel was read from, kept when a silence calls for a new read.
    struct Reread {
        bool pending = false;
        std::uint8_t kind = 0;
        std::vector<std::uint8_t> version;
        std::vector<std::uint8_t> reply;
    } reread_;
    std::array<bool, 2> lampsTold_{};  // link ready, ESC connected as last told
    bool inTick_ = false;

    FrameBuffer request_;  // the frame a silent ParamRead tick repeats
    std::function<void()> writeHold_;  // what a KeepHistory tick asks
    // Ticks since the read request, or its last reply, that brought nothing.
    std::uint8_t silentReads_ = 0;
    // After a failed or abandoned update the abandon is sent once more with
    // the first poll the ESC answers while its parameters are known.
    bool pendingAbandon_ = false;
    std::uint32_t pollSilenceSince_ = 0;  // the last poll answer, or when polling began
    std::uint32_t lastHeardMs_ = 0;       // the last tick that brought bytes from the box
    std::function<void(bool same)> writeProof_;  // waits for the read ProveSameEscThen started

    std::uint32_t periodMs_ = kExchangePeriodMs;
    std::uint32_t tickStartMs_ = 0;      // when the running tick began
    std::uint64_t timerGeneration_ = 0;  // changes whenever the engine starts or stops the timer
    bool periodDue_ = false;             // the next tick puts the period back
    struct PauseState {
        bool active = false;
        std::uint32_t endMs = 0;       // the pause ends at this time
        std::uint32_t nextTickMs = 0;  // the tick the pause would have left in place
        bool tickAtEnd = false;        // the pause outlasts that tick: one runs as it ends
        AfterPause then = AfterPause::Nothing;
    } pause_;
    struct AnswerAwaited {
        bool ticked = false;       // TIMER_EXCHANGE ran when the first request opened
        std::uint64_t generation = 0;
    } awaited_;
};

}  // namespace quorvex
