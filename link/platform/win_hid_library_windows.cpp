#include <windows.h>
// setupapi.h needs windows.h before it.
#include <setupapi.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <optional>

#include "base/file_path.h"
#include "base/windows_error.h"
#include "link/platform/box_lock.h"
#include "link/platform/hid_sdk.h"
#include "link/platform/overlapped_reports.h"
#include "link/platform/report_lengths.h"
#include "link/platform/report_slots.h"
#include "link/platform/win_hid_library.h"

namespace quorvex {
namespace {

// An open HANDLE, closed with its owner.
struct OwnedHandle {
    HANDLE value = INVALID_HANDLE_VALUE;
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : value(handle) {}
    ~OwnedHandle() {
        if (value != INVALID_HANDLE_VALUE) ::CloseHandle(value);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    bool valid() const { return value != INVALID_HANDLE_VALUE; }
};

HANDLE OpenInterface(const std::wstring& path, DWORD access, DWORD flags) {
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
}

// Vendor and product id of the interface at path, asked on a handle without
// read or write access, which every HID interface grants (keyboards too).
// For a device whose hardware ids cannot be read.
std::optional<HIDD_ATTRIBUTES> Attributes(const std::wstring& path) {
    OwnedHandle handle(OpenInterface(path, 0, 0));
    if (!handle.valid()) return std::nullopt;
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (!::HidD_GetAttributes(handle.value, &attributes)) return std::nullopt;
    return attributes;
}

bool ContainsIgnoringCase(std::wstring text, std::wstring part) {
    const auto upper = [](std::wstring& t) {
        std::transform(t.begin(), t.end(), t.begin(), [](wchar_t c) { return std::towupper(c); });
    };
    upper(text);
    upper(part);
    return text.find(part) != std::wstring::npos;
}

// Whether the device's hardware ids name these ids: the HID class gives a
// collection of a USB device "HID\VID_10C4&PID_8468&REV_0100" and its
// shorter forms (wine: "HID\VID_10C4&PID_8468").  Asked of SetupAPI, so a
// listing opens no device: every open goes to the device's driver (under
// wine to another process), and with two boxes a command lists them dozens
// of times.  Nothing when the device has no hardware ids to read.
std::optional<bool> HardwareIdsName(HDEVINFO set, SP_DEVINFO_DATA& device, std::uint16_t vid,
                                    std::uint16_t pid) {
    DWORD type = 0, needed = 0;
    ::SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, &type, nullptr, 0, &needed);
    if (needed == 0) return std::nullopt;
    // A list of strings, each ending in a zero, the list in a second one;
    // room for both even when the property lacks them.
    std::vector<wchar_t> ids(needed / sizeof(wchar_t) + 2, L'\0');
    if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, &type,
                                             reinterpret_cast<BYTE*>(ids.data()), needed, nullptr) ||
        type != REG_MULTI_SZ)
        return std::nullopt;
    wchar_t wanted[24];
    std::swprintf(wanted, std::size(wanted), L"VID_%04X&PID_%04X", vid, pid);
    for (const wchar_t* id = ids.data(); *id != L'\0'; id += std::wcslen(id) + 1)
        if (ContainsIgnoringCase(id, wanted)) return true;
    return false;
}

std::optional<HIDP_CAPS> Caps(HANDLE handle) {
    PHIDP_PREPARSED_DATA data = nullptr;
    if (!::HidD_GetPreparsedData(handle, &data)) return std::nullopt;
    HIDP_CAPS caps{};
    const bool ok = ::HidP_GetCaps(data, &caps) == HIDP_STATUS_SUCCESS;
    ::HidD_FreePreparsedData(data);
    if (!ok) return std::nullopt;
    return caps;
}

// Reports kept for the reader when the caller asks for no number.
constexpr std::uint32_t kDefaultQueuedReports = 32;
// The most input buffers Windows gives a handle.
constexpr ULONG kMaxSystemBuffers = 512;

}  // namespace

std::vector<std::string> ListHidInterfaces(std::uint16_t vid, std::uint16_t pid) {
    std::vector<std::string> paths;
    GUID hidClass{};
    ::HidD_GetHidGuid(&hidClass);
    const HDEVINFO set =
        ::SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return paths;
    SP_DEVICE_INTERFACE_DATA interfaceData{};
    interfaceData.cbSize = sizeof interfaceData;
    for (DWORD i = 0; ::SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, i, &interfaceData);
         ++i) {
        DWORD needed = 0;
        ::SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, nullptr, 0, &needed, nullptr);
        if (needed < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        std::vector<std::uint8_t> storage(needed);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        SP_DEVINFO_DATA device{};
        device.cbSize = sizeof device;
        if (!::SetupDiGetDeviceInterfaceDetailW(set, &interfaceData, detail, needed, nullptr,
                                                &device))
            continue;
        const std::wstring path = detail->DevicePath;
        std::optional<bool> ours = HardwareIdsName(set, device, vid, pid);
        if (!ours) {
            const std::optional<HIDD_ATTRIBUTES> attributes = Attributes(path);
            ours = attributes && attributes->VendorID == vid && attributes->ProductID == pid;
        }
        if (*ours) paths.push_back(Utf8FromPath(std::filesystem::path(path)));
    }
    ::SetupDiDestroyDeviceInfoList(set);
    // An index means a box only while every listing gives the same order;
    // SetupAPI promises none (wine's differs between two calls with two
    // boxes), so the list is sorted by path.
    std::sort(paths.begin(), paths.end());
    return paths;
}

void* OpenHidInterface(const std::string& path, bool overlapped, std::string& reason) {
    reason.clear();
    const HANDLE handle = OpenInterface(PathFromUtf8(path).wstring(), GENERIC_READ | GENERIC_WRITE,
                                        overlapped ? FILE_FLAG_OVERLAPPED : 0);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    reason = WindowsErrorText(::GetLastError());
    return nullptr;
}

struct WinHidLibrary::Device {
    std::string path;     // kept: still readable after an unplug
    BoxLock lock;         // held as long as the box is open
    OwnedHandle io;       // overlapped: reads and interrupt writes
    OwnedHandle control;  // ordinary: hid.dll's calls
    std::unique_ptr<OverlappedReports> reports;
    InterfaceLengths lengths;
    std::uint32_t queued = 0;  // reports the reading thread keeps
    std::uint32_t getReportMs = 0;
    std::uint32_t setReportMs = 1000;

    ~Device() { reports.reset(); }  // its pending read ends before the handle closes
};

WinHidLibrary::WinHidLibrary() = default;
WinHidLibrary::~WinHidLibrary() = default;

WinHidLibrary::Device* WinHidLibrary::Find(HidHandle handle) {
    const auto it = devices_.find(handle);
    return it == devices_.end() ? nullptr : it->second.get();
}

const std::vector<std::string>& WinHidLibrary::Listed(std::uint16_t vid, std::uint16_t pid) {
    if (!listed_ || listed_->vid != vid || listed_->pid != pid)
        listed_ = Listing{vid, pid, ListHidInterfaces(vid, pid)};
    return listed_->paths;
}

std::uint32_t WinHidLibrary::GetNumHidDevices(std::uint16_t vid, std::uint16_t pid) {
    listed_.reset();
    return static_cast<std::uint32_t>(Listed(vid, pid).size());
}

HidStatus WinHidLibrary::GetHidString(std::uint32_t index, std::uint16_t vid, std::uint16_t pid,
                                      std::uint8_t type, std::string& out) {
    if (type != kHidPathString) return kHidCannotGetInfo;
    const std::vector<std::string>& paths = Listed(vid, pid);
    if (index >= paths.size()) return kHidNotFound;
    out = paths[index];
    return kHidSuccess;
}

HidStatus WinHidLibrary::Open(HidHandle& handle, std::uint32_t index, std::uint16_t vid,
                              std::uint16_t pid, std::uint32_t inputReportBuffers) {
    handle = 0;
    lastOpenError_.clear();
    lastOpenBusy_ = false;
    const std::vector<std::string> paths = Listed(vid, pid);
    if (index >= paths.size()) {
        lastOpenError_ = "no device at index " + std::to_string(index);
        return kHidNotFound;
    }
    auto device = std::make_unique<Device>();
    device->path = paths[index];
    // Two programs driving one ESC would mix their frames, in the middle of
    // an update too: the second one is told who holds the box.
    std::string busy;
    if (!device->lock.Acquire(device->path, busy)) {
        lastOpenError_ = device->path + ": " + busy;
        lastOpenBusy_ = true;
        return kHidNotOpened;
    }
    for (OwnedHandle* h : {&device->io, &device->control}) {
        std::string reason;
        void* opened = OpenHidInterface(device->path, h == &device->io, reason);
        if (opened == nullptr) {
            lastOpenError_ = device->path + ": " + reason;
            return kHidNotOpened;
        }
        h->value = static_cast<HANDLE>(opened);
    }
    // Windows parses the descriptor the box sent over USB; wine parses the
    // one hidraw hands out, as the Linux backend does: both give the largest
    // output report and its id byte, so L is the same on all three.
    if (const std::optional<HIDP_CAPS> caps = Caps(device->control.value))
        device->lengths =
            LengthsFromCaps(caps->OutputReportByteLength, caps->InputReportByteLength);
    // The system's own buffers hold what arrives while the reading thread is
    // between two reads.  Windows takes 2 to 512 and drops the oldest report
    // when they are full; a count it refuses leaves its default (32).  Asked
    // before the thread starts, while nothing is pending on the handle:
    // hid.dll's calls take no OVERLAPPED, and Windows documents them for no
    // overlapped handle with a request under way (wine's hid.dll passes an
    // OVERLAPPED of its own and would not mind).
    device->queued = inputReportBuffers > 0 ? inputReportBuffers : kDefaultQueuedReports;
    ::HidD_SetNumInputBuffers(device->io.value,
                              std::clamp<ULONG>(device->queued, 2, kMaxSystemBuffers));
    device->reports =
        std::make_unique<OverlappedReports>(device->io.value, device->lengths.read, device->queued);

    handle = nextHandle_++;
    devices_[handle] = std::move(device);
    return kHidSuccess;
}

bool WinHidLibrary::IsOpened(HidHandle handle) { return Find(handle) != nullptr; }

HidStatus WinHidLibrary::Close(HidHandle handle) {
    return devices_.erase(handle) > 0 ? kHidSuccess : kHidInvalidHandle;
}

void WinHidLibrary::SetTimeouts(HidHandle handle, std::uint32_t getReportMs,
                                std::uint32_t setReportMs) {
    if (Device* device = Find(handle)) {
        device->getReportMs = getReportMs;
        device->setReportMs = setReportMs;
    }
}

std::uint16_t WinHidLibrary::GetOutputReportBufferLength(HidHandle handle) {
    const Device* device = Find(handle);
    return device != nullptr ? device->lengths.report : 0;
}

std::uint32_t WinHidLibrary::GetMaxReportRequest(HidHandle handle) {
    const Device* device = Find(handle);
    return device != nullptr ? device->queued : 0;
}

HidStatus WinHidLibrary::SetOutputReportInterrupt(HidHandle handle, const std::uint8_t* buffer,
                                                  std::uint32_t length) {
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (buffer == nullptr || length == 0 || length > kMaxReportBytes) return kHidInvalidBuffer;
    // Windows takes a WriteFile of exactly the output report length (wine:
    // of at least that length); the link's reports are L long.
    return device->reports->Write(buffer, length, device->setReportMs);
}

HidStatus WinHidLibrary::SetOutputReportControl(HidHandle handle, const std::uint8_t* buffer,
                                                std::uint32_t length) {
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (buffer == nullptr || length == 0 || length > kMaxReportBytes) return kHidInvalidBuffer;
    // Windows sends this as a SET_REPORT on the control pipe.  Wine's HID
    // bus on hidraw sends it as WriteFile's are sent, with a hidraw write,
    // which takes the interrupt-out endpoint when the box has one.
    std::vector<std::uint8_t> copy(buffer, buffer + length);  // the call takes a writable buffer
    return ::HidD_SetOutputReport(device->control.value, copy.data(),
                                  static_cast<ULONG>(copy.size()))
               ? kHidSuccess
               : kHidTransferFailed;
}

HidStatus WinHidLibrary::GetInputReportInterrupt(HidHandle handle, std::uint8_t* buffer,
                                                 std::uint32_t bufferSize, std::uint32_t numReports,
                                                 std::uint32_t& bytesReturned) {
    bytesReturned = 0;
    Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    const std::uint32_t length = device->lengths.report;
    if (numReports == 0) return kHidSuccess;
    if (buffer == nullptr || static_cast<std::uint64_t>(numReports) * length > bufferSize)
        return kHidInvalidBuffer;
    OverlappedReports& reports = *device->reports;
    return ReadReportSlots(
        [&reports](std::uint8_t* slot, std::uint32_t slotLength, int waitMs) {
            return reports.ReadOne(slot, slotLength, waitMs);
        },
        buffer, length, numReports, device->getReportMs, bytesReturned);
}

HidStatus WinHidLibrary::GetString(HidHandle handle, std::uint8_t type, std::string& out) {
    const Device* device = Find(handle);
    if (device == nullptr) return kHidInvalidHandle;
    if (type != kHidPathString) return kHidCannotGetInfo;
    out = device->path;
    return kHidSuccess;
}

HidStatus WinHidLibrary::GetHidLibraryVersion(std::uint8_t& major, std::uint8_t& minor,
                                              bool& release) {
    const std::string_view version = QUORVEX_VERSION;
    unsigned first = 0, second = 0;
    const auto [dot, ec] = std::from_chars(version.data(), version.data() + version.size(), first);
    if (ec != std::errc() || dot == version.data() + version.size() || *dot != '.')
        return kHidUnknownError;
    std::from_chars(dot + 1, version.data() + version.size(), second);
    major = static_cast<std::uint8_t>(first);
    minor = static_cast<std::uint8_t>(second);
#ifdef NDEBUG
    release = true;
#else
    release = false;
#endif
    return kHidSuccess;
}

}  // namespace quorvex
