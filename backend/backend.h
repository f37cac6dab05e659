// The HID backend a program runs against: the real link box (hidapi on Linux,
// SetupAPI and hid.dll on Windows, with the platform's device notices) or the
// simulated box with an ESC.  The window and the command line both make
// theirs here, by the same rule.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/clock.h"
#include "link/device_notifier.h"
#include "link/hid_library.h"
#include "sim/sim_link_box.h"

namespace quorvex {

struct Backend {
    std::unique_ptr<HidLibrary> hid;
    std::unique_ptr<DeviceNotifier> ownedNotifier;  // the real backend's monitor
    DeviceNotifier* notifier = nullptr;
    sim::SimLinkBox* sim = nullptr;                 // set for the simulated box
};

// The kinds --simulate accepts: 1..5 are the kinds this tool knows, any other
// simulates an ESC it does not know.
constexpr int kMinSimulatedKind = 1;
constexpr int kMaxSimulatedKind = 255;
// The kind of a --simulate argument (decimal), or none when it is no kind
// in kMinSimulatedKind..kMaxSimulatedKind.
std::optional<std::uint8_t> SimulatedKind(const std::string& text);

// The simulated box with an ESC of kind simulateKind on clock, or without
// one the real box (clock unused).
Backend MakeBackend(Clock& clock, std::optional<std::uint8_t> simulateKind);

constexpr const char* kNoRealLinkReason =
    "this build has the simulated link box only (it has no real link backend for this system); use --simulate KIND";
// Whether this build can reach a real link box (Linux and Windows builds can).
bool RealLinkAvailable();
// The real link box with the platform's device notices; in a build without a
// real link backend a library that lists no box.
Backend MakeRealBackend();

}  // namespace quorvex
