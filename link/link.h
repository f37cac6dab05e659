// The open link box: byte streams framed into HID reports of report id 2,
// draining of unread input, and discovery and opening of the box by its
// device path.  L below is the box's report
// length in bytes, report id included (HidLibrary::GetOutputReportBufferLength).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/hid_library.h"

namespace quorvex {

constexpr std::uint8_t kDataReportId = 0x02;      // data reports, both directions
constexpr std::uint32_t kReportDataBytes = 59;    // data bytes per report, at most
constexpr std::uint32_t kMinReportLength = 61;    // report id + count + 59 data bytes
constexpr std::uint32_t kInputReportBuffers = 512;  // asked for at open
constexpr std::uint32_t kGetReportTimeoutMs = 0;    // reads take what has arrived
constexpr std::uint32_t kSetReportTimeoutMs = 1000; // one output report may block this long

class Link {
public:
    // Sees every stream handed to Write (outgoing) and every non-empty Read
    // result (incoming); used by the command line's --trace.
    using TraceSink = std::function<void(bool outgoing, const std::uint8_t* bytes, std::uint32_t count)>;

    explicit Link(HidLibrary& hid);

    HidLibrary& Hid() { return hid_; }
    HidHandle Handle() const { return handle_; }
    // True when a handle is held and the library says it is open.
    bool IsOpen();

    // LinkWrite: sends length bytes as consecutive data reports; true only if
    // every byte went out with success status.  False when closed or L < 61.
    bool Write(const std::uint8_t* source, std::uint32_t length);
    // LinkRead: appends the data bytes of up to floor(length / 59) waiting input
    // reports to destination (room for length bytes); true with count set, or
    // false (count untouched) when L < 61, length < 59 or the read failed.
    // A report whose count byte claims more than it holds (or than the room
    // left) is cut to fit: nothing is read past a report or stored past length.
    bool Read(std::uint8_t* destination, std::uint32_t length, std::uint32_t& count);
    // LinkFlush: reads and discards what is waiting; nothing when closed.
    void Flush();

    // FindLinkPath: path of the last listed link box whose path could be read, or "".
    std::string FindLinkPath();
    // FindLinkIndex: index of the box whose path equals path ignoring case.
    bool FindLinkIndex(const std::string& path, std::uint32_t& index);
    // Opens the box at index (512 input-report buffers); check IsOpen after.
    void Open(std::uint32_t index);
    // Sends REPORT_CONNECT (FD 'C' 'O' 'N' 'N', filler to L) as a control
    // report; false when L < 5 or the send failed.
    bool SendConnect();
    // Sets get-report 0 ms and set-report 1,000 ms.
    void SetTimeouts();
    // Path of the open device (readable after unplug too); false on failure.
    bool OpenDevicePath(std::string& path);
    // Closes the link if a handle is held and forgets the handle.
    void Close();

    void SetTrace(TraceSink sink) { trace_ = std::move(sink); }

    // Failed transfers on an open handle since the box last proved alive: a
    // write that did not send every report, or a read with an error status.
    // Only a whole write or a read that delivered a report proves it alive
    // and starts the count at 0; a read that found nothing waiting says
    // nothing either way (a box whose output fails gets no answers), and
    // leaves it.  Every Open and Close start it at 0 too.
    int FailedTransfersInARow() const { return failedInARow_; }

    enum class Failure { None, Write, Read };
    // Which transfer failed last while none has proved the box alive since:
    // kept over Close and Open, so that a box dropped for failing transfers
    // and opened again can still be named for it.
    Failure LastFailure() const { return lastFailure_; }

private:
    void CountFailure(Failure failure) {
        ++failedInARow_;
        lastFailure_ = failure;
    }
    void CountAlive() {
        failedInARow_ = 0;
        lastFailure_ = Failure::None;
    }

    HidLibrary& hid_;
    HidHandle handle_ = 0;
    int failedInARow_ = 0;
    Failure lastFailure_ = Failure::None;
    TraceSink trace_;
    // The reports of one Write or Read, kept between calls: a poll every tick
    // would otherwise allocate them twice a tick.
    std::vector<std::uint8_t> reports_;
};

// Paths are compared ignoring ASCII letter case.
bool SamePath(const std::string& a, const std::string& b);

}  // namespace quorvex
