// The vendor HID library calls on Windows, on SetupAPI and hid.dll
// (win_hid_library_windows.cpp); callers see HidLibrary.
//
// - Device path (string type 3): the HID interface path SetupAPI lists
//   (\\?\hid#vid_10c4&pid_8468#...#{4d1e55b2-...}); one per top-level
//   collection.
// - Indexes: GetNumHidDevices lists the boxes afresh; GetHidString and Open
//   take an index into that listing, as the caller counted it (a listing of
//   their own would cost a SetupAPI walk each, and could put another box at
//   the index).  Before any count they list once for themselves.
// - Open: the interface needs no driver of ours and no permission beyond the
//   logged-in user's.  Reads and writes go through one overlapped handle;
//   the capabilities and the control output report through a second,
//   ordinary one, as hid.dll's calls wait on the handle they are given.
// - The 512 input-report buffers asked for at open: a queue of 512 reports
//   that a reading thread fills (the oldest go when it is full), and as many
//   buffers of the system's own on the reading handle (HidD_SetNumInputBuffers;
//   512 is Windows' limit too).
// - Report length L: OutputReportByteLength of the HID capabilities, report
//   id included; 65 when it cannot be read.
// - Control output report: HidD_SetOutputReport; interrupt output reports:
//   WriteFile, waiting up to the set-report time-out.
// - A read takes the queued reports and waits up to the get-report time-out
//   for the missing ones; it answers kHidTimeout, never a failure, when fewer
//   came, and a failure only once the queue is empty and the device gone.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/hid_library.h"

namespace quorvex {

class WinHidLibrary final : public HidLibrary {
public:
    WinHidLibrary();
    ~WinHidLibrary() override;
    WinHidLibrary(const WinHidLibrary&) = delete;
    WinHidLibrary& operator=(const WinHidLibrary&) = delete;

    std::uint32_t GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) override;
    HidStatus GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                           std::uint8_t type, std::string& out) override;
    HidStatus Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                   std::uint32_t inputReportBuffers) override;
    bool IsOpened(HidHandle handle) override;
    HidStatus Close(HidHandle handle) override;
    void SetTimeouts(HidHandle handle, std::uint32_t getReportMs,
                     std::uint32_t setReportMs) override;
    std::uint16_t GetOutputReportBufferLength(HidHandle handle) override;
    // The reports the reading thread keeps (the buffers asked for at open),
    // 0 when not open.
    std::uint32_t GetMaxReportRequest(HidHandle handle) override;
    HidStatus SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                       std::uint32_t length) override;
    HidStatus SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                     std::uint32_t length) override;
    HidStatus GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                      std::uint32_t bufferSize, std::uint32_t numReports,
                                      std::uint32_t& bytesReturned) override;
    HidStatus GetString(HidHandle handle, std::uint8_t type, std::string& out) override;
    // This program's version: the layer is its own.
    HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor,
                                   bool& release) override;
    // Why the last Open failed: the path and the system's text for its error.
    std::string LastOpenError() const override { return lastOpenError_; }
    bool LastOpenBusy() const override { return lastOpenBusy_; }

private:
    struct Device;
    struct Listing {
        std::uint16_t vid = 0, pid = 0;
        std::vector<std::string> paths;
    };
    Device* Find(HidHandle handle);
    // The last count's listing for these ids, or a new one.
    const std::vector<std::string>& Listed(std::uint16_t vid, std::uint16_t pid);

    std::optional<Listing> listed_;

    std::map<HidHandle, std::unique_ptr<Device>> devices_;
    HidHandle nextHandle_ = 1;
    std::string lastOpenError_;
    bool lastOpenBusy_ = false;
};

// Opens the HID interface at path for reading and writing, shared with
// other programs (overlapped when asked): the HANDLE, or nullptr with the
// system's text for the error in reason ("Access is denied").
void* OpenHidInterface(const std::string& path, bool overlapped, std::string& reason);

// The interface paths of the present HID devices with these ids, sorted by
// path.  The ids come from each device's hardware ids; a device is opened
// for its attributes only when it has none.
std::vector<std::string> ListHidInterfaces(std::uint16_t vid, std::uint16_t pid);

}  // namespace quorvex
