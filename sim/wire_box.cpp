/*
 * Carries whole HID reports between a caller and a SimLinkBox and writes a log line for what
 * passes. handle_ is the plugged state: Plug fills it, Unplug or a scripted unplug sets it back to
 * 0, and while it is 0 reports are neither delivered nor collected. An output report goes to the
 * box's control or data side by its first byte, and the ESC's state is then compared with what was
 * logged before. Replies wait in the box until the caller asks for them.
 */
#include "sim/wire_box.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/frames.h"
#include "protocol/firmware_image.h"

namespace quorvex::sim {
namespace {

constexpr std::uint8_t kConnectReportId = 0xFD;  // host -> box: the connect control report
constexpr std::uint32_t kMostReportsPerTake = 512;  // the box's own queue never holds more

}  // namespace

std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
    std::string out;
    out.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, i == 0 ? "%02X" : " %02X", bytes[i]);
        out += hex;
    }
    return out;
}

WireBox::WireBox(Clock& clock, const EscConfig& esc, std::uint16_t reportLength, LogSink log)
    : box_(std::make_unique<SimLinkBox>(clock, esc)), reportLength_(reportLength), log_(std::move(log)) {
    box_->SetReportLength(reportLength);
    box_->SetRecording(false);  // the log keeps what arrived; a long run must not grow
}

WireBox::~WireBox() = default;

void WireBox::Plug() {
    if (handle_ != 0) return;
    box_->Replug();  // a box pulled out by a scripted fault comes back
    box_->Open(handle_, 0, kLinkVendorId, kLinkProductId, kMostReportsPerTake);
    // Success is judged by the handle, and a failed open puts it back to 0 so that Plugged() stays
    // false and a later Plug() tries again.
    if (!box_->IsOpened(handle_)) {
        handle_ = 0;
        log_("plug failed: " + box_->LastOpenError());
        return;
    }
    log_("plug length=" + std::to_string(reportLength_));
}

void WireBox::Unplug() {
    if (handle_ == 0) return;
    box_->Close(handle_);
    handle_ = 0;
    log_("unplug");
}

bool WireBox::TakeOutputReport(const std::uint8_t* report, std::size_t length) {
    // True means only that the box did not pull itself out, so a report that is ignored here also
    // returns true.
    if (handle_ == 0 || report == nullptr || length == 0) return true;
    const auto n = static_cast<std::uint32_t>(length);
    std::string line;
    HidStatus status = kHidSuccess;
    if (report[0] == kConnectReportId) {
        line = "connect length=" + std::to_string(length) + " bytes=" + HexBytes(report, std::min<std::size_t>(length, 5));
        status = box_->SetOutputReportControl(handle_, report, n);
    } else {
        const std::size_t count = length >= 2 ? report[1] : 0;
        line = "data length=" + std::to_string(length) + " id=" + HexBytes(report, 1) +
               " count=" + std::to_string(count);
        // The payload is logged only if the report really holds it: a count of 3 needs a length of
        // at least 5.
        if (length >= 2 && count + 2 <= length) line += " bytes=" + HexBytes(report + 2, count);
        status = box_->SetOutputReportInterrupt(handle_, report, n);
    }
    log_(line);
    LogEscChanges();
    // A failed status alone does not count as an unplug; the box must also have closed the handle.
    if (status != kHidSuccess && !box_->IsOpened(handle_)) {
        handle_ = 0;
        log_("unplug scripted");
        return false;
    }
    return true;
}

std::vector<Report> WireBox::TakeInputReports() {
    std::vector<Report> reports;
    if (handle_ == 0) return reports;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(reportLength_) * kMostReportsPerTake);
    std::uint32_t bytes = 0;
    const HidStatus status = box_->GetInputReportInterrupt(
        handle_, buffer.data(), static_cast<std::uint32_t>(buffer.size()), kMostReportsPerTake, bytes);
    if (status != kHidSuccess && status != kHidTimeout) return reports;
    // Only whole reports are cut out: with 64-byte reports, 128 bytes give two, and 0 bytes after
    // a timeout give none.
    for (std::uint32_t at = 0; at + reportLength_ <= bytes; at += reportLength_) {
        reports.emplace_back(buffer.begin() + at, buffer.begin() + at + reportLength_);
        const Report& r = reports.back();
        log_("input count=" + std::to_string(r[1]) + " bytes=" +
             HexBytes(r.data() + 2, std::min<std::size_t>(r[1], r.size() - 2)));
    }
    return reports;
}

// Logs what is new since the last call. The Seen_ members remember how far the log has got, so an
// event is not written twice.
void WireBox::LogEscChanges() {
    const SimLinkBox::Esc& esc = box_->EscState();
    for (; paramWritesSeen_ < esc.paramWrites.size(); ++paramWritesSeen_) {
        const std::vector<std::uint8_t>& frame = esc.paramWrites[paramWritesSeen_];
        log_("param-write " + HexBytes(frame.data(), frame.size()));
    }
    for (; updateRequestsSeen_ < esc.updateRequests; ++updateRequestsSeen_) log_("update-request");
    if (esc.abandoned && !abandonSeen_) {
        abandonSeen_ = true;
        log_("update-abandoned");
    }
    if (esc.inLoader == inLoaderSeen_) return;
    inLoaderSeen_ = esc.inLoader;
    if (esc.inLoader) return;
    log_("loader-left image=" + std::to_string(esc.image.size()) +
         " announced=" + std::to_string(esc.announcedImageLength) +
         " blocks=" + std::to_string(esc.blocksAcked));
    if (imageSink_) {
        std::vector<std::uint8_t> file = esc.image;
        // XOR with the same key undoes itself; the copy leaves the box's own image as it was.
        for (std::uint8_t& b : file) b ^= kImageKey;
        imageSink_(file);
    }
}

}  // namespace quorvex::sim
