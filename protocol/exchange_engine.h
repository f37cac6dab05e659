// The exchange engine: one tick of TIMER_EXCHANGE collects what the link
// delivered since the previous tick and advances the current step.  It finds
// the link box and the ESC, reads the ESC's version and parameters and lets a
// parameter write settle; a firmware update and the panel are other parts'
// business, reached through ExchangeHooks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/param_set.h"
#include "protocol/engine_state.h"
#include "protocol/session_context.h"
#include "protocol/session_language.h"

namespace quorvex {

// What the engine hands on to the rest of the session.
class ExchangeHooks {
public:
    virtual ~ExchangeHooks() = default;
    // A tick while a firmware update holds the exchange (ExchangeStep::Update).
    virtual void UpdateTick(const std::uint8_t* reply, std::uint32_t count) = 0;
    // The engine takes the exchange away from a firmware update under way.
    virtual void UpdateCutShort() = 0;
    // An accepted parameter reply, recorded in the state: report it to be shown.
    virtual void ShowParamReply(const std::uint8_t* reply) = 0;
    // After the accepted reply was shown and reported, with polling resumed.
    virtual void ParamReplyDone() = 0;
};

class ExchangeEngine {
public:
    ExchangeEngine(SessionContext& ctx, SessionLanguage& language) : ctx_(ctx), language_(language) {}
    void SetHooks(ExchangeHooks& hooks) { hooks_ = &hooks; }

    void Tick();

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

    // The start of every user command: the language file is read afresh (the
    // command's texts then come from memory), and the "linkNoEstablished"
    // message is shown and false returned unless the link box and the ESC
    // are both connected.
    bool BeginCommand();

    // The link box opened and was sent its connect report: LinkIdent awaits its
    // version, TIMER_EXCHANGE restarted.
    void LinkOpened();
    // The link box went: both lamps dark, no parameters (lamps not repainted).
    void LinkLost();
    void ForgetParams() {
        state_.paramsLoaded = false;
        reread_ = {};
    }
    // Asks the host to repaint the lamps; tells the events when either changed.
    void RepaintLamps();
    // The ESC fell silent during a wait of its own: lower lamp dark.
    void EscSilent();

    // Stops TIMER_EXCHANGE and drains the link; an update under way is cut short.
    void InterruptExchange();
    // InterruptExchange, then enters step with the frame buffer sent.
    void TakeOverExchange(ExchangeStep step);
    // Sends CMD_READ_PARAMS in ParamRead with TIMER_EXCHANGE restarted.
    void StartParamRead();
    // Sends the parameter frame in the buffer and lets it settle from the first tick.
    void StartSettle();
    // TIMER_EXCHANGE at 30 ms, CMD_POLL, Polling.
    void ResumePolling();
    void EnterStep(ExchangeStep step) { state_.exchangeStep = step; }

    // The retry count shared by every wait (an update's silent ticks too);
    // a reset also ends "ESC gone", as an answer does.
    void ResetRetries();
    // One more silent tick; the count after it.
    std::uint8_t CountRetry() { return ++state_.retryCount; }

private:
    // Step handlers of Tick (reply = bytes collected this tick).
    void StepLinkIdent(const std::uint8_t* reply, std::uint32_t count);
    void StepPolling(const std::uint8_t* reply);
    void StepVersionQuery(const std::uint8_t* reply, std::uint32_t count);
    void StepParamRead(const std::uint8_t* reply, std::uint32_t count);
    void StepSettle();

    SessionContext& ctx_;
    SessionLanguage& language_;
    ExchangeHooks* hooks_ = nullptr;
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
};

}  // namespace quorvex
