// A simulated link box with an ESC behind it: a second implementation of the
// vendor HID interface that behaves on the wire like the real pair.  It
// answers the connect report with its version, carries the byte stream of
// report-id-2 reports to a simulated ESC and delivers the ESC's replies as
// input reports, waiting for the next read.  Faults can be scripted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/device_notifier.h"
#include "link/hid_library.h"

namespace quorvex::sim {

constexpr std::uint16_t kSimReportLength = 65;  // report id + 64 bytes, like the real box
constexpr std::uint32_t kSimMaxReportRequest = 512;  // most input reports one read may ask for
constexpr std::uint8_t kSimInputReportId = 0x02;    // report id of the box's data input reports
constexpr int kSequenceDwellPolls = 40;   // ~1.2 s of polls after a read before the lead moves on
constexpr int kSequenceGonePolls = 70;    // ~2.1 s of silence: past the engine's limit for "gone"
constexpr int kQuickSwapSilentPolls = 10;  // ~0.3 s: a lead moved quickly, well short of "gone"

struct EscConfig {
    std::uint8_t kind = 2;               // byte 1 of the version reply; 1..5 or any other
    bool updateOnly = false;             // answers polls with FD (loader only)
    std::array<std::uint8_t, 5> version{1, 5, 12, 3, 9};        // b2..b6 of the version reply
    std::array<std::uint8_t, 5> versionAfterUpdate{1, 6, 12, 3, 9};
    std::array<std::uint8_t, 8> linkVersion{0xD7, 2, 0, 1, 0, 5, 3, 9};  // D7 reply of the box
    bool updateResetsParams = false;     // a new firmware starts from the kind's defaults
    std::uint8_t kindAfterUpdate = 0;    // the kind a new firmware reports; 0: the same
    // The loader erases the firmware and its settings when an image begins:
    // from then on the ESC holds only its loader until an image completes,
    // and the new firmware starts from the kind's defaults.
    bool loaderUntilImageCompletes = false;
};

class SimLinkBox;

// The device notices of the simulated box (plug, unplug), queued for the owner.
class SimNotifier final : public DeviceNotifier {
public:
    bool Register() override;
    void Unregister() override;
    std::vector<DeviceNotice> TakeNotices() override;
    void Post(DeviceNotice notice);
    // Runs before the notices are taken: a box plugged back in at a time of
    // its own posts its notice then.
    std::function<void()> beforeTake;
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
    // Unplug box number box (the last listed one when -1); posts a removal
    // notice.  An open handle on it is closed: IsOpened false, reads and
    // writes fail with kHidNotOpened, GetString still gives its path.
    void Unplug(int box = -1);
    // Plug box number box back (the last unplugged one when -1); posts an arrival notice.
    void Replug(int box = -1);
    // Another HID device comes or goes (posts a notice with its path).
    void PostForeignDevice(bool arrival, const std::string& path = "/dev/hidraw-mouse");
    SimNotifier& Notifier() { return notifier_; }

    // --- Scripted faults.
    void SilentForPolls(int polls);        // the next n polls go unanswered
    // The next n polls go unanswered, then another ESC is behind the box (a
    // lead moved to the next ESC): one of next's kind holding params (its
    // kind's defaults when empty or of another length).
    void SwapEscAfterSilence(int polls, const EscConfig& next, std::vector<std::uint8_t> params = {});
    void SetSilent(bool silent);           // the ESC answers nothing at all
    // ESC after ESC on one lead: once the ESC behind the box has answered
    // kSequenceDwellPolls polls after its last parameter read, it falls
    // silent for kSequenceGonePolls polls (long enough to count as gone) and
    // the next ESC of next answers, holding its kind's defaults.  The last
    // one stays.
    void QueueEscs(const std::vector<EscConfig>& next);
    // Once the ESC behind the box took a parameter frame and then answered
    // polls more polls, the lead moves to another ESC of its kind holding its
    // kind's defaults, within 10 silent polls: far less than "gone" (once).
    void QuickSwapAfterWrite(int polls);
    // The silent polls between two ESCs of QueueEscs (default
    // kSequenceGonePolls); fewer than the engine's 52 make a swap quicker
    // than the ESC counts as gone.
    void SetSequenceGapPolls(int polls);
    // Once: the first ESC that takes a parameter frame afterwards (storing
    // it) answers nothing more, as a lead moved on at once, and the next ESC
    // of QueueEscs answers from ms after the frame.  Nothing happens while
    // none is queued.
    void MoveLeadAfterWrite(std::uint32_t ms);
    // The box is pulled out, and stays out, when the tool sends a poll after
    // the ESCs gave replies parameter replies in all (its removal notice is
    // posted; the poll is lost).
    void UnplugAfterParamReplies(int replies);
    // A box that a scripted fault pulled out (UnplugAfterBlocks,
    // UnplugAfterParamReplies) is plugged in again ms later, its arrival
    // posted when the notices are next taken.
    void ReplugAfterFaultUnplug(std::uint32_t ms);
    // ESCs of QueueEscs still to come, the one about to answer included.
    int EscsToCome() const;
    // Whether a scripted fault is still to come that polls, transfers or
    // the clock alone set off: silent polls, an ESC about to take the lead,
    // an unplug or replug, failing transfers, stray bytes.
    bool FaultPending() const;
    // During the next update: after acknowledging n blocks the loader answers
    // nothing more, until CMD_UPDATE_ABANDON brings the ESC back (one update only).
    void SilentAfterBlocks(int blocks);
    // From now on the loader answers the update request, the image begin and
    // the image end only delayMs after them, as one that erases or checks its
    // flash first (0: at once).
    void SetLoaderStepDelay(std::uint32_t delayMs);
    void InjectStrayBytes(std::vector<std::uint8_t> bytes);  // delivered before the next reply
    void SplitNextReply();                 // next reply arrives over two reads
    void SetAckOneBytePerRead(bool on);    // acknowledgements "o" and "k" in separate reads
    void NextVersionReplyLength(int count);  // the next version reply has this many bytes
    void NextParamReplyLength(int count);    // the next parameter reply has this many bytes
    // Every parameter reply from now on has this many bytes (-1: the kind's own).
    void SetParamReplyLength(int count);
    // During the next update: once the ESC has acknowledged n image blocks the
    // box is pulled out (its removal notice is posted), as a user might.
    void UnplugAfterBlocks(int blocks);
    // A new firmware starts from the kind's default parameters.
    void SetUpdateResetsParams(bool on);
    // A new firmware reports kind (with its defaults); 0: the kind it had.
    void SetKindAfterUpdate(std::uint8_t kind);
    // See EscConfig::loaderUntilImageCompletes.
    void SetLoaderUntilImageCompletes(bool on);
    void FailNextSends(int count);         // the next n output reports fail
    void FailNextReads(int count);         // the next n reads fail, taking nothing
    // While on, every data report either way fails while the tool's handle
    // stays open and no notice is posted: a box pulled out where no device
    // notices come (no udev daemon), or one that stopped working.
    void SetTransfersFail(bool fail);
    // The same for one way only: the reports to the box, or the reads of
    // what it sends (the connect control report still goes through).
    void SetSendsFail(bool fail);
    void SetReadsFail(bool fail);
    // The next read brings an input report whose count byte says count
    // (above 59) while the report carries L - 2 bytes of 0xA5.
    void InjectOversizeCountReport(std::uint8_t count = 0xFF);
    void SetReportLength(std::uint16_t length);  // report length L, report id included (default 65)
    void SetConnectFails(bool fails);      // the connect control report fails
    void SetOpenFails(bool fails);         // Open leaves the handle 0 ("permission denied")
    // Open leaves the handle 0 as another program holding the box would make
    // it ("in use by <holder>"); "" lets it open again.
    void SetHeldBy(const std::string& holder);
    // From now on the ESC stores reply byte index of a parameter frame as at
    // most max, as an ESC with a narrower range than the tool's would; the
    // frame itself is still recorded as received.  A later call for the same
    // index replaces the limit.
    void ClampStoredByte(std::size_t index, std::uint8_t max);

    // --- The ESC's memory, for a caller that keeps it between runs (read it
    // back through EscState().params and EscState().config.version).
    // Replaces the stored parameter bytes (reply form); false, changing
    // nothing, when their count is not the one of the ESC's kind.
    bool LoadEscParams(const std::vector<std::uint8_t>& params);
    // Replaces the firmware version the ESC reports (b2..b6 of its version reply).
    void SetEscVersion(const std::array<std::uint8_t, 5>& version);
    // The ESC's firmware is gone: it holds only its loader until an image completes.
    void SetEscLoaderOnly();

    // --- Observation.
    struct Esc {
        EscConfig config;
        std::vector<std::uint8_t> params;          // stored parameter bytes (reply form)
        std::vector<std::vector<std::uint8_t>> paramWrites;  // each parameter frame received
        std::vector<std::uint8_t> image;           // image bytes received in the last update
        std::uint16_t announcedImageLength = 0;
        bool updated = false;                      // an update ended with CMD_IMAGE_CLOSE
        bool abandoned = false;                    // CMD_UPDATE_ABANDON received
        bool inLoader = false;                     // in the firmware loader (polls get FD)
        int polls = 0, versionQueries = 0, paramReads = 0;
        int updateRequests = 0;                    // CMD_UPDATE_REQUEST received
        int blocksAcked = 0;                       // image blocks acknowledged in this update
        int rejectedFrames = 0;                    // parameter frames without their trailer
    };
    const Esc& EscState() const;
    bool HasEsc() const;
    // Every data byte the box passed on to the ESC port, in order.
    const std::vector<std::uint8_t>& ReceivedStream() const;
    // Every output report (interrupt) and control report the box received.
    const std::vector<std::vector<std::uint8_t>>& OutputReports() const;
    const std::vector<std::vector<std::uint8_t>>& ControlReports() const;
    bool IsOpenByTool() const;
    // Whether ReceivedStream, OutputReports and ControlReports keep growing
    // (default on); long runs such as benchmarks turn it off.
    void SetRecording(bool on);
    // Input reports queued for the tool (ready now or held for a later read).
    std::size_t PendingInputReports() const;
    // Get-report and set-report time-outs last set by the tool.
    std::uint32_t GetReportTimeoutMs() const;
    std::uint32_t SetReportTimeoutMs() const;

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
    HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor, bool& release) override;
    std::string LastOpenError() const override;
    bool LastOpenBusy() const override;

private:
    // Pulls the open box out for a scripted fault, and plans its return.
    void FaultUnplug();
    void ReplugWhenDue();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    SimNotifier notifier_;
};

}  // namespace quorvex::sim
