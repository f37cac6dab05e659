// The two HID backends the command line can drive: the real link box
// (hidapi, with libudev notices) or the simulated box with an ESC.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/device_notifier.h"
#include "link/hid_library.h"
#include "sim/sim_link_box.h"

namespace quorvex::cli {

struct Backend {
    std::unique_ptr<HidLibrary> hid;
    std::unique_ptr<DeviceNotifier> ownedNotifier;  // the real backend's monitor
    DeviceNotifier* notifier = nullptr;
    sim::SimLinkBox* sim = nullptr;                 // set for the simulated box
};

// The simulated box with an ESC of kind kind behind it, on clock.
Backend MakeSimulatedBackend(Clock& clock, std::uint8_t kind);
// Scripted faults of the simulated box, named on the command line (tests):
// "no-box", "no-esc", "open-fails", "silent-after-blocks=N" (during an
// update), "silent-after-read" (the ESC falls silent once connected),
// "clamp-byte=K:MAX" (the ESC stores parameter reply byte K as at most MAX),
// "loader-until-image" (an image that begins erases the firmware and its
// settings: only the loader answers until an image completes),
// "grow-image=N" (N bytes are appended to the image file once flash read it),
// "two-boxes" (two boxes attached), "box-held" (another program holds the box),
// "hold-at-block=N" and "hold-after-write" (the run waits in real time for a
// stop request once the loader acknowledged N blocks, or once the ESC took a
// parameter frame: a signal then always arrives mid-update or mid-write).
bool IsSimFault(const std::string& fault);
// Applies the faults that hold from the start; false for an unknown one.
bool ApplySimFault(sim::SimLinkBox& box, const std::string& fault);
// N of "hold-at-block=N" among faults, or -1.
int HoldAtBlock(const std::vector<std::string>& faults);
// The faults that act on the image file of flash, after its read.
void ApplyImageFileFaults(const std::vector<std::string>& faults, const std::string& image);

constexpr const char* kNoRealLinkReason =
    "this build has the simulated link box only (it was built without hidapi); use --simulate KIND";
// Whether this build can reach a real link box (it was built with hidapi).
bool RealLinkAvailable();
// The real link box through hidapi, with the platform's device notices.
Backend MakeRealBackend();

}  // namespace quorvex::cli
