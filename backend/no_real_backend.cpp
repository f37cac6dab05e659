// A build for a system without a real link backend: the simulated box only.
// The programs refuse real-box commands before they get here; should one
// slip through, the library below lists no box.
#include "backend/backend.h"

namespace quorvex {
namespace {

// Answers the whole HID interface without touching a device. No box is counted and Open never
// gives out a handle, so the calls that take one report it as invalid or return zero or false.
class NoLinkLibrary final : public HidLibrary {
public:
    std::uint32_t GetNumHidDevices(std::uint16_t, std::uint16_t) override { return 0; }
    HidStatus GetHidString(std::uint32_t, std::uint16_t, std::uint16_t, std::uint8_t,
                           std::string&) override {
        return kHidNotFound;
    }
    HidStatus Open(HidHandle& handle, std::uint32_t, std::uint16_t, std::uint16_t,
                   std::uint32_t) override {
        // Written on failure too, so the caller does not go on with an uninitialised handle.
        handle = 0;
        return kHidNotFound;
    }
    bool IsOpened(HidHandle) override { return false; }
    HidStatus Close(HidHandle) override { return kHidInvalidHandle; }
    void SetTimeouts(HidHandle, std::uint32_t, std::uint32_t) override {}
    std::uint16_t GetOutputReportBufferLength(HidHandle) override { return 0; }
    std::uint32_t GetMaxReportRequest(HidHandle) override { return 0; }
    HidStatus SetOutputReportInterrupt(HidHandle, const std::uint8_t*, std::uint32_t) override {
        return kHidInvalidHandle;
    }
    HidStatus SetOutputReportControl(HidHandle, const std::uint8_t*, std::uint32_t) override {
        return kHidInvalidHandle;
    }
    HidStatus GetInputReportInterrupt(HidHandle, std::uint8_t*, std::uint32_t, std::uint32_t,
                                      std::uint32_t& bytesReturned) override {
        // Cleared so that a caller reading the count sees no bytes, whatever its variable held
        // before.
        bytesReturned = 0;
        return kHidInvalidHandle;
    }
    HidStatus GetString(HidHandle, std::uint8_t, std::string&) override { return kHidInvalidHandle; }
    HidStatus GetHidLibraryVersion(std::uint8_t&, std::uint8_t&, bool&) override {
        return kHidUnknownError;
    }
    // Open has one cause of failure here, so the text is fixed and points the user to --simulate.
    std::string LastOpenError() const override { return kNoRealLinkReason; }
};

}  // namespace

bool RealLinkAvailable() { return false; }

// Only hid is filled in. notifier and sim stay null, so callers have to test both before using
// them.
Backend MakeRealBackend() {
    Backend b;
    b.hid = std::make_unique<NoLinkLibrary>();
    return b;
}

}  // namespace quorvex
