#include "link/platform/hidapi_library.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "link/platform/report_descriptor.h"
#include "link/platform/report_slots.h"

namespace quorvex {

namespace {

// hidraw refuses reports above this size (the kernel's HID buffer size).
constexpr std::uint32_t kMaxHidrawReport = 4096;

// hid_init/hid_exit are process-wide; count the libraries that need them.
int g_hidapiUsers = 0;

std::string Narrow(const wchar_t* text) {
    std::string out;
    if (text == nullptr) return out;
    for (; *text != L'\0'; ++text) out += (*text > 0 && *text < 0x80) ? static_cast<char>(*text) : '?';
    return out;
}

// The report length of the hidraw node's descriptor, if it can be read.
std::optional<std::uint16_t> DescriptorReportLength(int fd) {
    if (fd < 0) return std::nullopt;
    int size = 0;
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) {
        return std::nullopt;
    }
    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<std::uint32_t>(size);
    if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) return std::nullopt;
    const std::optional<std::uint16_t> length = LargestOutputReportLength(descriptor.value, descriptor.size);
    // A report that hidraw could not carry means the descriptor is not to be trusted.
    if (length && *length > kMaxHidrawReport) return std::nullopt;
    return length;
}

}  // namespace

static_assert(kHidrawMaxReportRequest == HIDRAW_BUFFER_SIZE, "one read drains the kernel queue");

struct HidapiLibrary::Device {
    hid_device* hid = nullptr;
    int ioctlFd = -1;           // second handle on the node, for the descriptor and control reports
    bool controlIoctl = true;   // false once the kernel turned the output-report ioctl down
    std::string path;           // kept: still readable after an unplug
    std::uint16_t reportLength = kFallbackReportLength;
    std::uint32_t getReportMs = 0;
    std::uint32_t setReportMs = 1000;

    ~Device() {
        if (hid != nullptr) hid_close(hid);
        if (ioctlFd >= 0) ::close(ioctlFd);
    }
};

HidapiLibrary::HidapiLibrary() {
    if (g_hidapiUsers++ == 0) hid_init();
}

HidapiLibrary::~HidapiLibrary() {
    devices_.clear();
    if (--g_hidapiUsers == 0) hid_exit();
}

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

HidStatus HidapiLibrary::Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid,
                              std::uint16_t pid, std::uint32_t /*inputReportBuffers: the kernel queues*/) {
    handle = 0;
    lastOpenError_.clear();
    const std::vector<std::string> paths = ListPaths(vid, pid);
    if (index >= paths.size()) {
        lastOpenError_ = "no device at index " + std::to_string(index);
        return kHidNotFound;
    }
    const std::string& path = paths[index];

    auto device = std::make_unique<Device>();
    device->path = path;
    device->hid = hid_open_path(path.c_str());
    if (device->hid == nullptr) {
        // hidapi keeps no errno; opening the node ourselves tells why.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            lastOpenError_ = path + ": " + std::strerror(errno);
        } else {
            ::close(fd);
            const std::string reason = Narrow(hid_error(nullptr));
            lastOpenError_ = path + ": " + (reason.empty() ? "hidapi could not open it" : reason);
        }
        return kHidNotOpened;
    }
    device->ioctlFd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    device->reportLength = DescriptorReportLength(device->ioctlFd).value_or(kFallbackReportLength);

    handle = nextHandle_++;
    devices_[handle] = std::move(device);
    return kHidSuccess;
}

bool HidapiLibrary::IsOpened(HidHandle handle) { return Find(handle) != nullptr; }

HidStatus HidapiLibrary::Close(HidHandle handle) {
    return devices_.erase(handle) > 0 ? kHidSuccess : kHidInvalidHandle;
}

void HidapiLibrary::SetTimeouts(HidHandle handle, std::uint32_t getReportMs,
                                std::uint32_t setReportMs) {
    if (Device* device = Find(handle)) {
        device->getReportMs = getReportMs;
        // hidraw writes block until the kernel has taken the report; hidapi
        // offers no write time-out, so the set-report time-out is only kept.
        device->setReportMs = setReportMs;
    }
}

std::uint16_t HidapiLibrary::GetOutputReportBufferLength(HidHandle handle) {
    const Device* device = Find(handle);
    return device != nullptr ? device->reportLength : 0;
}

std::uint32_t HidapiLibrary::GetMaxReportRequest(HidHandle handle) {
    return Find(handle) != nullptr ? kHidrawMaxReportRequest : 0;
}

HidStatus HidapiLibrary::SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                                  std::uint32_t length) {
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (buffer == nullptr || length == 0) return kHidInvalidBuffer;
    const int written = hid_write(device->hid, buffer, length);
    return written == static_cast<int>(length) ? kHidSuccess : kHidTransferFailed;
}

HidStatus HidapiLibrary::SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                                std::uint32_t length) {
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (buffer == nullptr || length == 0 || length > kMaxHidrawReport) return kHidInvalidBuffer;
#ifdef HIDIOCSOUTPUT
    if (device->controlIoctl && device->ioctlFd >= 0) {
        std::vector<std::uint8_t> report(buffer, buffer + length);
        if (::ioctl(device->ioctlFd, HIDIOCSOUTPUT(length), report.data()) >= 0) return kHidSuccess;
        if (errno != ENOTTY && errno != EINVAL) return kHidTransferFailed;
        device->controlIoctl = false;  // kernel before 5.11: fall back to a plain write
    }
#endif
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
    if (buffer == nullptr || static_cast<std::uint64_t>(numReports) * length > bufferSize) {
        return kHidInvalidBuffer;
    }

    return ReadReportSlots(
        [device](std::uint8_t* slot, std::uint32_t slotLength, int waitMs) {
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

HidGuid HidapiLibrary::GetHidGuid() {
    return {0xB2, 0x55, 0x1E, 0x4D, 0x6F, 0xF1, 0xCF, 0x11,
            0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30};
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
