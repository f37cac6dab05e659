// The vendor HID library calls over hidapi for a real link box.  hidapi is
// used in hidapi_library.cpp only; callers see HidLibrary.  What hidapi does
// not offer is the platform's (hid_node_<platform>.cpp):
//
// - Device path (string type 3) = hidapi's path: the hidraw node on Linux
//   ("/dev/hidraw2"), the HID interface path on Windows.
// - The 512 input-report buffers asked for at open: on Linux the kernel's
//   hidraw queue of the open node keeps the reports that arrive between reads
//   (63 per reader; once it is full the newest are dropped, the queued ones
//   kept); on Windows they are asked for with HidD_SetNumInputBuffers.
// - An input report shorter than the descriptor's report never reaches a
//   hidraw reader on Linux 6.1 (the kernel drops it with a warning); reads
//   that do return fewer than L bytes still fill their whole slot.
// - Report length L: on Linux from the report descriptor the hidraw node
//   hands out (largest output report + the report id byte), on Windows the
//   output report length of the HID capabilities; 65 when it cannot be read.
// - Control output report: through the hidraw output-report ioctl (Linux
//   5.11 and later; on older kernels an ordinary write) or
//   HidD_SetOutputReport.  On Linux the ioctl and a write take the same way:
//   the interrupt-out endpoint when the device has one, else a SET_REPORT
//   on the control pipe.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/hid_library.h"
#include "link/platform/report_lengths.h"

namespace quorvex {

constexpr std::uint32_t kMaxReportRequest = 64;  // at least what hidraw queues per reader (63)

class HidapiLibrary final : public HidLibrary {
public:
    HidapiLibrary();
    ~HidapiLibrary() override;
    HidapiLibrary(const HidapiLibrary&) = delete;
    HidapiLibrary& operator=(const HidapiLibrary&) = delete;

    std::uint32_t GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) override;
    HidStatus GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                           std::uint8_t type, std::string& out) override;
    HidStatus Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                   std::uint32_t inputReportBuffers) override;
    bool IsOpened(HidHandle handle) override;
    HidStatus Close(HidHandle handle) override;
    void SetTimeouts(HidHandle handle, std::uint32_t getReportMs, std::uint32_t setReportMs) override;
    std::uint16_t GetOutputReportBufferLength(HidHandle handle) override;
    // kMaxReportRequest for an open device, 0 otherwise.
    std::uint32_t GetMaxReportRequest(HidHandle handle) override;
    HidStatus SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                       std::uint32_t length) override;
    HidStatus SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                     std::uint32_t length) override;
    HidStatus GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                      std::uint32_t bufferSize, std::uint32_t numReports,
                                      std::uint32_t& bytesReturned) override;
    HidStatus GetString(HidHandle handle, std::uint8_t type, std::string& out) override;
    // {4D1E55B2-F16F-11CF-88CB-001111000030} in its usual memory layout.
    // hidapi's own version; always a release build.
    HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor, bool& release) override;
    // Why the last Open failed, e.g. "/dev/hidraw2: Permission denied".
    std::string LastOpenError() const override { return lastOpenError_; }
    bool LastOpenBusy() const override { return lastOpenBusy_; }

private:
    struct Device;
    // Paths of the attached devices with these ids, enumerated afresh.
    std::vector<std::string> ListPaths(std::uint16_t vid, std::uint16_t pid);
    Device* Find(HidHandle handle);

    std::map<HidHandle, std::unique_ptr<Device>> devices_;
    HidHandle nextHandle_ = 1;
    std::string lastOpenError_;
    bool lastOpenBusy_ = false;
};

}  // namespace quorvex
