// What the exchange engine knows about the link box and the ESC: its step,
// the lamps, the ESC's kind and whether its parameters are on the panel.
#pragma once

#include <cstdint>

namespace quorvex {

// Steps of the exchange engine.  While a firmware update holds the exchange
// the engine rests in Update and hands every tick to the update's own steps.
enum class ExchangeStep : std::uint8_t {
    Idle,
    LinkIdent,     // awaits the link box's version reply
    Polling,       // polls the ESC every tick
    VersionQuery,  // awaits the 7-byte version reply
    ParamRead,     // awaits the parameter reply
    Settle,        // lets a parameter write settle, then reads back
    Update,        // a firmware image is on its way
    KeepHistory,   // a parameter write awaits its history entry on disk; nothing goes out
};

struct EngineState {
    ExchangeStep exchangeStep = ExchangeStep::Idle;
    // Silent ticks of the engine's current wait: polls or version queries
    // (the polls' limits go by the time they lasted; an update counts its own).
    std::uint8_t retryCount = 0;
    // Polls went unanswered so long that the ESC was declared gone; further
    // silent polls are not counted until it answers again.
    bool escGone = false;
    std::uint8_t settleTicks = 0;
    bool linkReady = false;           // link box answered with its version (upper lamp)
    bool escConnected = false;        // ESC answers polls (lower lamp)
    bool paramsLoaded = false;        // parameters read since the ESC was last found
    bool escLoaderOnly = false;       // the ESC's last poll answer said it holds only its loader
    std::uint8_t kind = 0;            // from the last accepted version reply
    std::uint8_t paramReplyLength = 0;  // count of the last accepted parameter reply
};

}  // namespace quorvex
