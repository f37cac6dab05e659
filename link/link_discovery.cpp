// Finding the link box by vendor and product id, remembering it by its
// device path, opening it and telling it to connect.
#include <algorithm>
#include <cctype>
#include <vector>

#include "link/link.h"

namespace quorvex {

namespace {

constexpr std::uint8_t kConnectReportId = 0xFD;  // host -> box control report: start talking
constexpr std::uint8_t kConnectMagic[] = {0x43, 0x4F, 0x4E, 0x4E};  // "CONN", after the id
constexpr std::uint32_t kConnectReportMinLength = 1 + sizeof(kConnectMagic);

}  // namespace

bool SamePath(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string Link::FindLinkPath() {
    std::string result;
    // The count is asked anew on each pass: a box may come or go meanwhile.
    for (std::uint32_t i = 0; i < hid_.GetNumHidDevices(kLinkVendorId, kLinkProductId); ++i) {
        std::string path;
        if (hid_.GetHidString(i, kLinkVendorId, kLinkProductId, kHidPathString, path) ==
            kHidSuccess) {
            result = path;  // the last readable box wins
        }
    }
    return result;
}

bool Link::FindLinkIndex(const std::string& path, std::uint32_t& index) {
    if (path.empty()) return false;  // no box remembered: nothing can match
    for (std::uint32_t i = 0; i < hid_.GetNumHidDevices(kLinkVendorId, kLinkProductId); ++i) {
        std::string candidate;
        if (hid_.GetHidString(i, kLinkVendorId, kLinkProductId, kHidPathString, candidate) ==
                kHidSuccess &&
            SamePath(candidate, path)) {
            index = i;
            return true;
        }
    }
    return false;
}

void Link::Open(std::uint32_t index) {
    // A handle still held (an earlier open whose connect report failed) is
    // closed first, so that no handle leaks and the box starts afresh.
    Close();
    HidHandle handle = 0;
    hid_.Open(handle, index, kLinkVendorId, kLinkProductId, kInputReportBuffers);
    handle_ = handle;
    failedInARow_ = 0;
}

bool Link::SendConnect() {
    const std::uint32_t reportLength = hid_.GetOutputReportBufferLength(handle_);
    if (reportLength < kConnectReportMinLength) return false;
    std::vector<std::uint8_t> report(reportLength, 0);  // filler: zero
    report[0] = kConnectReportId;
    std::copy(std::begin(kConnectMagic), std::end(kConnectMagic), report.begin() + 1);
    return hid_.SetOutputReportControl(handle_, report.data(), reportLength) == kHidSuccess;
}

void Link::SetTimeouts() { hid_.SetTimeouts(handle_, kGetReportTimeoutMs, kSetReportTimeoutMs); }

bool Link::OpenDevicePath(std::string& path) {
    if (handle_ == 0) return false;
    return hid_.GetString(handle_, kHidPathString, path) == kHidSuccess;
}

void Link::Close() {
    failedInARow_ = 0;
    if (handle_ == 0) return;
    hid_.Close(handle_);
    handle_ = 0;
}

}  // namespace quorvex
