// A scriptable HidLibrary for the link tests: listed boxes (a path read may
// fail), the report length, queued input reports, failing sends, and a record
// of every report sent and every read asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "link/hid_library.h"

namespace quorvex::test {

class FakeHidLibrary final : public HidLibrary {
public:
    static constexpr HidHandle kHandle = 0x51;

    // Paths of the listed boxes; nullopt = reading that box's path fails.
    std::vector<std::optional<std::string>> boxes;
    std::uint16_t reportLength = 65;
    bool openSucceeds = true;
    int interruptSendsBeforeFailure = -1;  // -1: never fails
    HidStatus controlStatus = kHidSuccess;
    HidStatus readStatus = kHidSuccess;    // forced status of a read (success/timeout derived when kHidSuccess)
    std::optional<std::uint32_t> bytesReturnedLie;  // reported byte count regardless of what was copied
    std::uint32_t maxReportRequest = 64;
    std::deque<std::vector<std::uint8_t>> input;  // queued input reports (padded to L when read)
    // The list Open indexes, when it is not boxes: the boxes listed in
    // another order between finding one and opening it.
    std::vector<std::string> openListing;

    // Record.
    std::vector<std::vector<std::uint8_t>> interruptReports;  // every attempt, failed ones too
    std::vector<std::vector<std::uint8_t>> controlReports;
    std::vector<std::uint32_t> readsAsked;  // numReports of each read
    std::vector<std::uint32_t> opensAsked;  // index of each Open
    std::uint32_t openBuffersAsked = 0;
    int closes = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> timeouts;

    bool open = false;
    std::uint32_t openIndex = 0;
    std::string openPath;

    // Queues a data report with count byte n and the given data, padded to L.
    void QueueReport(std::uint8_t n, std::vector<std::uint8_t> data) {
        std::vector<std::uint8_t> report{0x02, n};
        report.insert(report.end(), data.begin(), data.end());
        input.push_back(std::move(report));
    }

    std::uint32_t GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) override {
        return vid == kLinkVendorId && pid == kLinkProductId ? static_cast<std::uint32_t>(boxes.size())
                                                             : 0;
    }
    HidStatus GetHidString(std::uint32_t index, std::uint16_t, std::uint16_t, std::uint8_t type,
                           std::string& out) override {
        if (index >= boxes.size() || type != kHidPathString || !boxes[index]) return kHidCannotGetInfo;
        out = *boxes[index];
        return kHidSuccess;
    }
    HidStatus Open(HidHandle& handle, std::uint32_t index, std::uint16_t, std::uint16_t,
                   std::uint32_t inputReportBuffers) override {
        opensAsked.push_back(index);
        openBuffersAsked = inputReportBuffers;
        if (open) return kHidAlreadyOpened;
        if (!openSucceeds || index >= boxes.size()) {
            handle = 0;
            return kHidNotFound;
        }
        open = true;
        openIndex = index;
        openPath = index < openListing.size() ? openListing[index] : boxes[index].value_or("");
        handle = kHandle;
        return kHidSuccess;
    }
    bool IsOpened(HidHandle handle) override { return open && handle == kHandle; }
    HidStatus Close(HidHandle handle) override {
        ++closes;
        if (handle != kHandle || !open) return kHidInvalidHandle;
        open = false;
        openPath.clear();
        return kHidSuccess;
    }
    void SetTimeouts(HidHandle, std::uint32_t getMs, std::uint32_t setMs) override {
        timeouts = std::make_pair(getMs, setMs);
    }
    std::uint16_t GetOutputReportBufferLength(HidHandle handle) override {
        return IsOpened(handle) ? reportLength : 0;
    }
    std::uint32_t GetMaxReportRequest(HidHandle) override { return maxReportRequest; }
    HidStatus SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                       std::uint32_t length) override {
        if (!IsOpened(handle)) return kHidNotOpened;
        interruptReports.emplace_back(buffer, buffer + length);
        if (interruptSendsBeforeFailure == 0) return kHidTransferFailed;
        if (interruptSendsBeforeFailure > 0) --interruptSendsBeforeFailure;
        return kHidSuccess;
    }
    HidStatus SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                     std::uint32_t length) override {
        if (!IsOpened(handle)) return kHidNotOpened;
        controlReports.emplace_back(buffer, buffer + length);
        return controlStatus;
    }
    HidStatus GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer, std::uint32_t bufferSize,
                                      std::uint32_t numReports, std::uint32_t& bytesReturned) override {
        readsAsked.push_back(numReports);
        bytesReturned = 0;
        if (!IsOpened(handle)) return kHidNotOpened;
        if (readStatus != kHidSuccess) return readStatus;
        std::uint32_t got = 0;
        while (got < numReports && !input.empty() && (got + 1) * reportLength <= bufferSize) {
            std::vector<std::uint8_t> report = input.front();
            input.pop_front();
            report.resize(reportLength, 0xEE);  // bytes past the count carry no meaning
            std::copy(report.begin(), report.end(), buffer + got * reportLength);
            ++got;
        }
        bytesReturned = bytesReturnedLie.value_or(got * reportLength);
        return got == numReports ? kHidSuccess : kHidTimeout;
    }
    HidStatus GetString(HidHandle handle, std::uint8_t type, std::string& out) override {
        if (handle != kHandle || type != kHidPathString || openPath.empty()) return kHidInvalidHandle;
        out = openPath;  // still readable after an unplug, like the real library
        return kHidSuccess;
    }
    HidStatus GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor, bool& release) override {
        major = 1;
        minor = 0;
        release = true;
        return kHidSuccess;
    }
};

}  // namespace quorvex::test
