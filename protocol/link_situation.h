// Where the way from this computer to the ESC stands, as a user must hear it:
// no box, a box that may not be opened or is held by another program, a box
// whose transfers fail, no ESC answering, an ESC fallen silent, one holding
// only its loader.  The session raises it when it changes, so that the window
// says what is wrong even when no command was given.
#pragma once

#include <cstdint>
#include <string>

#include "link/link.h"
#include "protocol/engine_state.h"

namespace quorvex {

enum class LinkSituation : std::uint8_t {
    Unknown,     // nothing looked at yet
    NoBox,       // no link box is attached
    CannotOpen,  // a box is attached but may not be opened (reason)
    InUse,       // another program holds the box (reason)
    BoxFails,    // the box opened, but its transfers fail (failure)
    Opening,     // the box is open and its version is awaited
    SeekingEsc,  // the box answers; the first polls are out
    NoEsc,       // the box answers, no ESC has answered since
    EscSilent,   // an ESC answered and then fell silent
    LoaderOnly,  // the ESC holds only its firmware loader
    EscAnswers,  // a normal ESC answers
};

struct LinkReport {
    LinkSituation situation = LinkSituation::Unknown;
    std::string reason;                       // the library's words for CannotOpen and InUse
    Link::Failure failure = Link::Failure::None;  // which transfer fails, for BoxFails
    bool operator==(const LinkReport&) const = default;
};

// The situation of an open box from the engine's state.  escSeen: an ESC
// answered since the box last answered with its version.
LinkReport OpenLinkReport(const EngineState& state, Link::Failure failure, bool escSeen);

}  // namespace quorvex
