// The simulated link box seen from the wire: whole HID reports in, whole HID
// reports out, as a device behind a real kernel (uhid, a USB gadget) gets and
// sends them.  It plays the tool's side of SimLinkBox on behalf of the real
// host, so the same box, ESC and scripted faults answer, and it keeps a log
// of what arrived so that a check can compare it with what the host sent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/clock.h"
#include "sim/sim_link_box.h"

namespace quorvex::sim {

using Report = std::vector<std::uint8_t>;

class WireBox {
public:
    using LogSink = std::function<void(const std::string& line)>;

    // A box with reports of reportLength bytes (report id included) and an
    // ESC of esc behind it; log receives one line per event.
    WireBox(Clock& clock, const EscConfig& esc, std::uint16_t reportLength, LogSink log);
    ~WireBox();

    SimLinkBox& Box() { return *box_; }

    // The box is plugged in: its side of the link opens, input is empty.
    void Plug();
    // The box is pulled out: its side closes; unread replies are lost.
    void Unplug();
    bool Plugged() const { return handle_ != 0; }

    // Takes one output report as the host sent it, report id first; the
    // connect report (id FD) goes to the box's control side, every other to
    // its data side.  False when the box pulled itself out on it (a scripted
    // unplug): the caller then removes the device.
    bool TakeOutputReport(const std::uint8_t* report, std::size_t length);
    // The input reports the box has ready for the host now, each L bytes.
    std::vector<Report> TakeInputReports();

    // Called when the ESC leaves its loader, with the image it received as an
    // image file holds it (the key applied again), so that it compares byte
    // for byte with the file the host sent.
    using ImageSink = std::function<void(const std::vector<std::uint8_t>& imageFile)>;
    void OnLoaderLeft(ImageSink sink) { imageSink_ = std::move(sink); }

private:
    void LogEscChanges();

    std::unique_ptr<SimLinkBox> box_;
    std::uint16_t reportLength_;
    LogSink log_;
    HidHandle handle_ = 0;
    std::size_t paramWritesSeen_ = 0;
    int updateRequestsSeen_ = 0;
    bool inLoaderSeen_ = false;
    bool abandonSeen_ = false;
    ImageSink imageSink_;
};

// "3F A0 ..." for the bytes, as the log writes them.
std::string HexBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace quorvex::sim
