// A simulated link box with an ESC behind it: a second implementation of the
// vendor HID interface that behaves on the wire like the real pair.  It
// answers the connect report with its version, carries the byte stream of
// report-id-2 reports to a simulated ESC and delivers the ESC's replies as
// input reports, waiting for the next read.  Faults can be scripted.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/device_notifier.h"
#include "link/hid_library.h"

namespace quorvex::sim {

constexpr std::uint16_t kSimReportLength = 65;  // report id + 64 bytes, like the real box

struct EscConfig {
    std::uint8_t kind = 2;               // byte 1 of the version reply; 1..5 or any other
    bool updateOnly = false;             // answers polls with FD (loader only)
    std::array<std::uint8_t, 5> version{1, 5, 12, 3, 9};        // b2..b6 of the version reply
    std::array<std::uint8_t, 5> versionAfterUpdate{1, 6, 12, 3, 9};
    std::array<std::uint8_t, 8> linkVersion{0xD7, 2, 0, 1, 0, 5, 3, 9};  // D7 reply of the box
};

class SimLinkBox;

// The device notices of the simulated box (plug, unplug), queued for the owner.
class SimNotifier final : public DeviceNotifier {
public:
    bool Register() override;
    void Unregister() override;
    std::vector<DeviceNotice> TakeNotices() override;
    void Post(DeviceNotice notice);
    bool registered = false;
    bool failRegister = false;  // simulates a notice registration that cannot be made

private:
    std::vector<DeviceNotice> pending_;
};

class SimLinkBox final : public HidLibrary {
public:
    explicit SimLinkBox(Clock& clock, EscConfig esc = {});
    ~SimLinkBox() override;

    // --- Topology.
    void SetBoxCount(int count);               // 0, 1 or 2 boxes listed (default 1)
    static std::string BoxPath(int box);       // "/dev/hidraw-sim0", ...
    void AttachEsc(const EscConfig& esc);      // an ESC behind the box (default: one attached)
    void DetachEsc();                          // no ESC: polls go unanswered
    // Unplug the listed box (last one by default); posts a removal notice.
    void Unplug();
    // Plug it back; posts an arrival notice.
    void Replug();
    // Another HID device comes or goes (posts a notice with its path).
    void PostForeignDevice(bool arrival, const std::string& path = "/dev/hidraw-mouse");
    SimNotifier& Notifier() { return notifier_; }

    // --- Scripted faults.
    void SilentForPolls(int polls);        // the next n polls go unanswered
    void SetSilent(bool silent);           // the ESC answers nothing at all
    void SilentAfterBlocks(int blocks);    // during an update: stop after acknowledging n blocks
    void InjectStrayBytes(std::vector<std::uint8_t> bytes);  // delivered before the next reply
    void SplitNextReply();                 // next reply arrives over two reads
    void SetAckOneBytePerRead(bool on);    // acknowledgements "o" and "k" in separate reads
    void NextVersionReplyLength(int count);  // the next version reply has this many bytes
    void NextParamReplyLength(int count);    // the next parameter reply has this many bytes
    void FailNextSends(int count);         // the next n output reports fail
    void InjectOversizeCountReport();      // an input report whose count byte is above 59
    void SetReportLength(std::uint16_t length);  // L of the box (default 65)
    void SetConnectFails(bool fails);      // the connect control report fails

    // --- Observation.
    struct Esc {
        EscConfig config;
        std::vector<std::uint8_t> params;          // stored parameter bytes (reply form)
        std::vector<std::vector<std::uint8_t>> paramWrites;  // each parameter frame received
        std::vector<std::uint8_t> image;           // image bytes received in the last update
        std::uint16_t announcedImageLength = 0;
        bool updated = false;                      // an update ended with CMD_IMAGE_CLOSE
        bool abandoned = false;                    // CMD_UPDATE_ABANDON received
        int polls = 0, versionQueries = 0, paramReads = 0;
    };
    const Esc& EscState() const;
    bool HasEsc() const;
    // Every byte the ESC received, in order.
    const std::vector<std::uint8_t>& ReceivedStream() const;
    // Every output report (interrupt) and control report the box received.
    const std::vector<std::vector<std::uint8_t>>& OutputReports() const;
    const std::vector<std::vector<std::uint8_t>>& ControlReports() const;
    bool IsOpenByTool() const;

    // --- HidLibrary.
    std::uint32_t GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) override;
    HidStatus GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                           std::uint8_t type, std::string& out) override;
    HidStatus Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                   std::uint32_t inputReportBuffers) override;
    bool IsOpened(HidHandle handle) override;
    HidStatus Close(HidHandle handle) override;
    void SetTimeouts(HidHandle handle, std::uint32_t getReportMs, std::uint32_t setReportMs) override;
    std::uint16_t GetOutputReportBufferLength(HidHandle handle) override;
    std::uint32_t GetMaxReportRequest(HidHandle handle) override;
    HidStatus SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                       std::uint32_t length) override;
    HidStatus SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                     std::uint32_t length) override;
    HidStatus GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                      std::uint32_t bufferSize, std::uint32_t numReports,
                                      std::uint32_t& bytesReturned) override;
    HidStatus GetString(HidHandle handle, std::uint8_t type, std::string& out) override;
    HidGuid GetHidGuid() override;
    HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor, bool& release) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SimNotifier notifier_;
};

}  // namespace quorvex::sim
