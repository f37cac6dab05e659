/*
 * Implements the HID library calls on hidapi, with a HidNode beside each hidapi handle for the
 * report length and control reports. Before a box is open it is known by its index in a fresh
 * enumeration; Open turns that index into a handle, and later calls look the handle up in
 * devices_. Each Device owns the box lock and both system handles, so removing it from the map
 * lets go of all three. Input goes through ReadReportSlots in slots of one report length.
 */
#include "link/platform/hidapi_library.h"

#include <hidapi.h>

#include <algorithm>
#include <optional>

#include "link/platform/box_lock.h"
#include "link/platform/hid_node.h"
#include "link/platform/report_slots.h"

namespace quorvex {

namespace {

// hid_init/hid_exit are process-wide; count the libraries that need them.
int g_hidapiUsers = 0;

// Keeps ASCII and puts "?" for anything else, so the result is plain text whatever the locale;
// null gives "".
std::string Narrow(const wchar_t* text) {
    std::string out;
    if (text == nullptr) return out;
    for (; *text != L'\0'; ++text) out += (*text > 0 && *text < 0x80) ? static_cast<char>(*text) : '?';
    return out;
}

}  // namespace

struct HidapiLibrary::Device {
    hid_device* hid = nullptr;
    std::unique_ptr<HidNode> node;  // our own handle: report length and control reports
    std::string path;               // kept: still readable after an unplug
    std::uint16_t reportLength = kFallbackReportLength;
    std::uint32_t getReportMs = 0;
    std::uint32_t setReportMs = 1000;
    BoxLock lock;                   // held as long as the box is open

    // Both handles are closed in the body, before the members are destroyed, so the lock goes
    // last: another program cannot get it while this one still has the box open.
    ~Device() {
        node.reset();
        if (hid != nullptr) hid_close(hid);
    }
};

HidapiLibrary::HidapiLibrary() {
    if (g_hidapiUsers++ == 0) hid_init();
}

HidapiLibrary::~HidapiLibrary() {
    // Open devices must go before hid_exit; left to the map's own destructor, they would be closed
    // after it.
    devices_.clear();
    if (--g_hidapiUsers == 0) hid_exit();
}

// An index elsewhere in this class is a position in this list, after duplicates are dropped. Each
// call enumerates anew, so an index holds only while the set of devices stays the same.
std::vector<std::string> HidapiLibrary::ListPaths(std::uint16_t vid, std::uint16_t pid) {
    std::vector<std::string> paths;
    hid_device_info* list = hid_enumerate(vid, pid);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        // A node with several top-level collections is listed once per collection.
        if (info->path != nullptr &&
            std::find(paths.begin(), paths.end(), info->path) == paths.end()) {
            paths.emplace_back(info->path);
        }
    }
    // The paths were copied into strings above, so nothing points into the list once it is freed.
    hid_free_enumeration(list);
    return paths;
}

HidapiLibrary::Device* HidapiLibrary::Find(HidHandle handle) {
    const auto it = devices_.find(handle);
    return it == devices_.end() ? nullptr : it->second.get();
}

std::uint32_t HidapiLibrary::GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) {
    return static_cast<std::uint32_t>(ListPaths(vid, pid).size());
}

HidStatus HidapiLibrary::GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                                      std::uint8_t type, std::string& out) {
    if (type != kHidPathString) return kHidCannotGetInfo;
    const std::vector<std::string> paths = ListPaths(vid, pid);
    if (index >= paths.size()) return kHidNotFound;
    out = paths[index];
    return kHidSuccess;
}

// The handle stays 0 until everything has succeeded. An early return destroys the half-built
// Device, which also releases a lock already taken.
HidStatus HidapiLibrary::Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid,
                              std::uint16_t pid, std::uint32_t inputReportBuffers) {
    handle = 0;
    lastOpenError_.clear();
    lastOpenBusy_ = false;
    const std::vector<std::string> paths = ListPaths(vid, pid);
    if (index >= paths.size()) {
        lastOpenError_ = "no device at index " + std::to_string(index);
        return kHidNotFound;
    }
    const std::string& path = paths[index];

    auto device = std::make_unique<Device>();
    device->path = path;
    // Two programs driving one ESC would mix their frames, in the middle of
    // an update too: the second one is told who holds the box.
    std::string busy;
    // The lock comes before hid_open_path, so a box held by another program is refused before
    // hidapi touches it.
    if (!device->lock.Acquire(path, busy)) {
        lastOpenError_ = path + ": " + busy;
        lastOpenBusy_ = true;
        return kHidNotOpened;
    }
    device->hid = hid_open_path(path.c_str());
    if (device->hid == nullptr) {
        // hidapi keeps no error code; opening the device ourselves tells why.
        std::string reason = HidNode::OpenFailure(path);
        // An empty reason means our own open of the path worked, so only hidapi can say what
        // stopped it.
        if (reason.empty()) reason = Narrow(hid_error(nullptr));
        lastOpenError_ = path + ": " + (reason.empty() ? "hidapi could not open it" : reason);
        return kHidNotOpened;
    }
    device->node = std::make_unique<HidNode>(path, inputReportBuffers);
    // A node that failed to open, or gave no length, does not fail the open; the fallback length
    // is used instead.
    device->reportLength = device->node->ReportLength().value_or(kFallbackReportLength);

    handle = nextHandle_++;
    devices_[handle] = std::move(device);
    return kHidSuccess;
}

// Tells only whether the handle is in the map; the device is not asked, so an unplugged box counts
// as open until Close.
bool HidapiLibrary::IsOpened(HidHandle handle) { return Find(handle) != nullptr; }

HidStatus HidapiLibrary::Close(HidHandle handle) {
    // Erasing runs the Device's destructor, which closes the box and frees its lock; a second
    // Close of the same handle finds nothing and gets kHidInvalidHandle.
    return devices_.erase(handle) > 0 ? kHidSuccess : kHidInvalidHandle;
}

void HidapiLibrary::SetTimeouts(HidHandle handle, std::uint32_t getReportMs,
                                std::uint32_t setReportMs) {
    if (Device* device = Find(handle)) {
        device->getReportMs = getReportMs;
        // Writes block until the system has taken the report; hidapi
        // offers no write time-out, so the set-report time-out is only kept.
        device->setReportMs = setReportMs;
    }
}

std::uint16_t HidapiLibrary::GetOutputReportBufferLength(HidHandle handle) {
    const Device* device = Find(handle);
    // The 0 for an unknown handle is below the link's minimum report length, so its Write and Read
    // give up at once.
    return device != nullptr ? device->reportLength : 0;
}

std::uint32_t HidapiLibrary::GetMaxReportRequest(HidHandle handle) {
    return Find(handle) != nullptr ? kMaxReportRequest : 0;
}

HidStatus HidapiLibrary::SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                                  std::uint32_t length) {
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (buffer == nullptr || length == 0) return kHidInvalidBuffer;
    const int written = hid_write(device->hid, buffer, length);
    // hid_write returns -1 on error, and a count other than the full length is taken as a failure
    // too.
    return written == static_cast<int>(length) ? kHidSuccess : kHidTransferFailed;
}

HidStatus HidapiLibrary::SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                                std::uint32_t length) {
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (buffer == nullptr || length == 0 || length > kMaxReportBytes) return kHidInvalidBuffer;
    switch (device->node->SendControlOutputReport(buffer, length)) {
        case HidNode::ControlSend::Sent: return kHidSuccess;
        case HidNode::ControlSend::Failed: return kHidTransferFailed;
        case HidNode::ControlSend::Unsupported: break;
    }
    // Reached only when the node cannot send control reports; a control send that was tried and
    // failed has already returned, so the report is not sent twice.
    const int written = hid_write(device->hid, buffer, length);
    return written == static_cast<int>(length) ? kHidSuccess : kHidTransferFailed;
}

HidStatus HidapiLibrary::GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                                 std::uint32_t bufferSize, std::uint32_t numReports,
                                                 std::uint32_t& bytesReturned) {
    bytesReturned = 0;
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    const std::uint32_t length = device->reportLength;
    if (numReports == 0) return kHidSuccess;
    // The product is taken in 64 bits because it could wrap in 32: 0x10000000 reports of 64 bytes
    // would come to 0 and pass the check.
    if (buffer == nullptr || static_cast<std::uint64_t>(numReports) * length > bufferSize) {
        return kHidInvalidBuffer;
    }

    return ReadReportSlots(
        [device](std::uint8_t* slot, std::uint32_t slotLength, int waitMs) {
            // Gives the byte count of one report, 0 when none came within waitMs, or -1 on error.
            return hid_read_timeout(device->hid, slot, slotLength, waitMs);
        },
        buffer, length, numReports, device->getReportMs, bytesReturned);
}

HidStatus HidapiLibrary::GetString(HidHandle handle, std::uint8_t type, std::string& out) {
    const Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (type != kHidPathString) return kHidCannotGetInfo;
    out = device->path;
    return kHidSuccess;
}

HidStatus HidapiLibrary::GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor,
                                              bool& release) {
    const hid_api_version* version = hid_version();
    if (version == nullptr) return kHidUnknownError;
    major = static_cast<std::uint8_t>(version->major);
    minor = static_cast<std::uint8_t>(version->minor);
    release = true;
    return kHidSuccess;
}

}  // namespace quorvex
