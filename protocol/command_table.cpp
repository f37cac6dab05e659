#include "protocol/command_table.h"

#include <array>
#include <cstddef>

namespace quorvex {
namespace {

constexpr std::size_t kModes = 6;
constexpr std::size_t kCommands = 8;

// Rows: SessionMode; columns: UserCommand in declaration order
// (Read, Send, Restore, Update, Export, Import, Language, Abandon).
// While the ESC is read the panel is not whole and its kind may be changing,
// so nothing that writes, saves or fills the panel may start; a new image
// needs neither (an ESC whose parameters cannot be read may still be updated).
// A write settles undisturbed before its read-back; an update
// admits only its own stop; a loader-only ESC takes only a new image.
constexpr std::array<std::array<bool, kCommands>, kModes> kAllowed{{
    /* NoEsc      */ {false, false, false, false, false, false, true, false},
    /* Ready      */ {true, true, true, true, true, true, true, false},
    /* Reading    */ {true, false, false, true, false, false, true, false},
    /* ReadBack   */ {false, false, false, false, false, false, true, false},
    /* Updating   */ {false, false, false, false, false, false, true, true},
    /* LoaderOnly */ {false, false, false, true, false, false, true, false},
}};

}  // namespace

SessionMode ModeOf(const EngineState& state) {
    if (state.exchangeStep == ExchangeStep::Update) return SessionMode::Updating;
    if (!state.linkReady || !state.escConnected) return SessionMode::NoEsc;
    if (state.escLoaderOnly) return SessionMode::LoaderOnly;
    // A write that awaits its history entry is as under way as one that settles.
    if (state.exchangeStep == ExchangeStep::Settle || state.exchangeStep == ExchangeStep::KeepHistory)
        return SessionMode::ReadBack;
    if (!state.paramsLoaded || state.exchangeStep == ExchangeStep::VersionQuery ||
        state.exchangeStep == ExchangeStep::ParamRead) {
        return SessionMode::Reading;
    }
    return SessionMode::Ready;
}

bool CommandAllowed(SessionMode mode, UserCommand command) {
    const auto row = static_cast<std::size_t>(mode);
    const auto column = static_cast<std::size_t>(command);
    if (row >= kModes || column >= kCommands) return false;
    return kAllowed[row][column];
}

const char* RefusalKey(SessionMode mode) {
    switch (mode) {
    case SessionMode::Reading:
        return "busyReading";
    case SessionMode::ReadBack:
        return "busyReadBack";
    case SessionMode::Updating:
        return "busyUpdating";
    case SessionMode::LoaderOnly:
        return "busyLoaderOnly";
    case SessionMode::Ready:
        return "noUpdateRunning";  // the only command refused here is the stop
    case SessionMode::NoEsc:
        break;
    }
    return "";
}

const char* RefusalFallbackText(SessionMode mode) {
    switch (mode) {
    case SessionMode::Reading:
        return "Not now: the ESC's settings are being read.";
    case SessionMode::ReadBack:
        return "Not now: the settings just sent are being read back.";
    case SessionMode::Updating:
        return "Not now: a firmware update is under way.";
    case SessionMode::LoaderOnly:
        return "Not possible: the ESC holds only its firmware loader and has no settings. Press "
               "ESC Update and choose the firmware image made for this ESC.";
    case SessionMode::Ready:
        return "No firmware update is under way.";
    case SessionMode::NoEsc:
        break;
    }
    return "";
}

}  // namespace quorvex
