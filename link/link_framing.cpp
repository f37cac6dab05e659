// Byte streams to and from the link box as data reports of report id 2:
// byte 0 the report id, byte 1 the count n (1..59), then n data bytes.
#include <algorithm>
#include <vector>

#include "link/link.h"

namespace quorvex {

namespace {

// The library never queues more input reports than were asked for at open,
// so a read never needs to ask for more; this also keeps k reports of L
// bytes (the report length) far from overflowing whatever length a caller passes.
constexpr std::uint32_t kMaxReportsPerRead = kInputReportBuffers;

constexpr std::uint32_t kReportHeaderBytes = 2;  // report id + count byte

}  // namespace

Link::Link(HidLibrary& hid) : hid_(hid) {}

bool Link::IsOpen() { return handle_ != 0 && hid_.IsOpened(handle_); }

bool Link::Write(const std::uint8_t* source, std::uint32_t length) {
    if (!IsOpen()) return false;
    const std::uint32_t reportLength = hid_.GetOutputReportBufferLength(handle_);
    if (reportLength < kMinReportLength) return false;
    if (length == 0) return true;
    if (trace_) trace_(true, source, length);

    std::vector<std::uint8_t>& report = reports_;
    std::uint32_t sent = 0;
    while (sent < length) {
        const std::uint32_t n = std::min(length - sent, kReportDataBytes);
        report.assign(reportLength, 0);  // filler: zero
        report[0] = kDataReportId;
        report[1] = static_cast<std::uint8_t>(n);
        std::copy(source + sent, source + sent + n, report.begin() + kReportHeaderBytes);
        if (hid_.SetOutputReportInterrupt(handle_, report.data(), reportLength) != kHidSuccess) {
            break;  // reports already sent stay sent; the protocol resends on its own schedule
        }
        sent += n;
    }
    if (sent == length) {
        CountAlive();
        return true;
    }
    CountFailure(Failure::Write);
    return false;
}

bool Link::Read(std::uint8_t* destination, std::uint32_t length, std::uint32_t& count) {
    const std::uint32_t reportLength = hid_.GetOutputReportBufferLength(handle_);
    if (reportLength < kMinReportLength || length < kReportDataBytes) return false;

    const std::uint32_t reports = std::min(length / kReportDataBytes, kMaxReportsPerRead);
    const std::uint32_t bufferSize = reports * reportLength;
    std::vector<std::uint8_t>& buffer = reports_;
    buffer.assign(bufferSize, 0);
    std::uint32_t received = 0;
    const HidStatus status =
        hid_.GetInputReportInterrupt(handle_, buffer.data(), bufferSize, reports, received);
    if (status != kHidSuccess && status != kHidTimeout) {
        CountFailure(Failure::Read);
        return false;
    }

    // Never trust the library's byte count beyond the buffer it was given.
    received = std::min(received, bufferSize);
    if (received > 0) CountAlive();  // a report came, empty or not
    std::uint32_t stored = 0;
    for (std::uint32_t offset = 0; offset + kReportHeaderBytes <= received;
         offset += reportLength) {
        // A count byte above what the report can hold or the destination has
        // room for (never sent by a sound box) is cut to fit, never followed.
        const std::uint32_t inReport = std::min(reportLength, received - offset) - kReportHeaderBytes;
        const std::uint32_t n =
            std::min({static_cast<std::uint32_t>(buffer[offset + 1]), inReport, length - stored});
        std::copy_n(buffer.begin() + offset + kReportHeaderBytes, n, destination + stored);
        stored += n;
    }
    count = stored;
    if (trace_ && stored > 0) trace_(false, destination, stored);
    return true;
}

void Link::Flush() {
    if (!IsOpen()) return;
    const std::uint32_t reports = std::min(hid_.GetMaxReportRequest(handle_), kMaxReportsPerRead);
    std::vector<std::uint8_t> scratch(reports * kReportDataBytes);
    std::uint32_t discarded = 0;
    Read(scratch.data(), static_cast<std::uint32_t>(scratch.size()), discarded);
}

}  // namespace quorvex
