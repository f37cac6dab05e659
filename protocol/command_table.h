// Which user command may run in which state of the session, in one table
// that the session's commands, the window's buttons and menus and the
// command line all consult.  A command refused here sends nothing; the
// state it was refused in says why.
#pragma once

#include <cstdint>

#include "protocol/engine_state.h"

namespace quorvex {

// What the session is doing, as far as a user command is concerned.
enum class SessionMode : std::uint8_t {
    NoEsc,       // no link box, or no ESC answers
    Ready,       // an ESC answers and its parameters are on the panel
    Reading,     // the ESC's version and parameters are being read
    ReadBack,    // a parameter write settles before its read-back
    Updating,    // a firmware image is on its way
    LoaderOnly,  // the ESC holds only its loader
};

enum class UserCommand : std::uint8_t {
    Read,      // Read Setting
    Send,      // Send Setting, and writing a parameter set
    Restore,   // Restore Default Data
    Update,    // ESC Update
    Export,    // parameter file export
    Import,    // parameter file import
    Language,  // the language commands
    Abandon,   // stopping a firmware update
};

// The session's mode from the engine's state.  A write counts as read back
// while it settles; its read itself is a read like any other, which Read
// Setting may start again (a read-back that never comes must not lock the
// window).
SessionMode ModeOf(const EngineState& state);

bool CommandAllowed(SessionMode mode, UserCommand command);

// The language-file key of the text that says a command is refused in mode
// ("" for NoEsc, which the command's own "linkNoEstablished" refuses), and the English
// text used when the file lacks it.
const char* RefusalKey(SessionMode mode);
const char* RefusalFallbackText(SessionMode mode);

// A command refused for the state the session was in.
struct Refusal {
    UserCommand command = UserCommand::Read;
    SessionMode mode = SessionMode::NoEsc;
};

}  // namespace quorvex
