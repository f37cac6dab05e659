// The vendor HID library calls that the tool relies on, as one interface.
// Implementations: for a real link box the hidapi backend
// (link/platform/hidapi_library.h) or, on Windows, the SetupAPI and hid.dll
// one (link/platform/win_hid_library.h); the simulated link box with ESC
// (sim/).  Callers never see the system's types.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

// Opaque device handle; 0 means no device.
using HidHandle = std::uintptr_t;

constexpr std::uint16_t kLinkVendorId = 0x10C4;   // link box USB vendor id
constexpr std::uint16_t kLinkProductId = 0x8468;  // link box USB product id

// Status byte of every call: 0 is success, 4 the read time-out (fewer reports
// than asked for were waiting, possibly none).  The others are our own.
enum HidStatus : std::uint8_t {
    kHidSuccess = 0x00,
    kHidNotFound = 0x01,
    kHidNotOpened = 0x02,
    kHidAlreadyOpened = 0x03,
    kHidTimeout = 0x04,
    kHidTransferFailed = 0x05,
    kHidCannotGetInfo = 0x06,
    kHidInvalidHandle = 0x07,
    kHidInvalidBuffer = 0x08,
    kHidSystemError = 0x09,
    kHidUnknownError = 0xFF,
};

// String type that names the device path (hidraw node on Linux, HID interface
// path on Windows).
constexpr std::uint8_t kHidPathString = 3;

class HidLibrary {
public:
    virtual ~HidLibrary() = default;

    // Number of attached devices with these ids; asked anew on each call.
    virtual std::uint32_t GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) = 0;
    // kHidSuccess and the string of the device at index (path for type 3).
    virtual HidStatus GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                                   std::uint8_t type, std::string& out) = 0;
    // Opens the device at index into handle (0 on failure).  Callers judge
    // success by IsOpened, not by the status.
    virtual HidStatus Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid,
                           std::uint16_t pid, std::uint32_t inputReportBuffers) = 0;
    // True while handle names an open device.
    virtual bool IsOpened(HidHandle handle) = 0;
    // Closes and forgets the handle; the caller then sets it to 0.
    virtual HidStatus Close(HidHandle handle) = 0;
    // Get-report time-out (0 = reads return at once) and set-report time-out.
    virtual void SetTimeouts(HidHandle handle, std::uint32_t getReportMs,
                             std::uint32_t setReportMs) = 0;
    // Report length L in bytes, report id included; 0 when not open.
    virtual std::uint16_t GetOutputReportBufferLength(HidHandle handle) = 0;
    // Most input reports one read may ask for.
    virtual std::uint32_t GetMaxReportRequest(HidHandle handle) = 0;
    // kHidSuccess when the report of length bytes went out on the interrupt pipe.
    virtual HidStatus SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                               std::uint32_t length) = 0;
    // kHidSuccess when the report went out as a control (feature/set-report) transfer.
    virtual HidStatus SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                             std::uint32_t length) = 0;
    // Copies up to numReports queued input reports, L bytes each, one after
    // another into buffer (bufferSize >= numReports * L); bytesReturned = bytes
    // placed.  kHidSuccess when numReports came, kHidTimeout when fewer.
    virtual HidStatus GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                              std::uint32_t bufferSize, std::uint32_t numReports,
                                              std::uint32_t& bytesReturned) = 0;
    // The open device's string (path for type 3), still readable after unplug.
    virtual HidStatus GetString(HidHandle handle, std::uint8_t type, std::string& out) = 0;
    // Library version; release false means a debug build.
    virtual HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor,
                                           bool& release) = 0;
    // Human-readable reason of the last failed Open (e.g. permission denied),
    // empty when unknown.  Used by the command line's device listing.
    virtual std::string LastOpenError() const { return {}; }
    // Whether the last Open failed because another program holds the box
    // (LastOpenError then says which, "...: in use by quorvex (PID n)").
    virtual bool LastOpenBusy() const { return false; }
};

}  // namespace quorvex
