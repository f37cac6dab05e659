// Windows: a second handle on the HID interface.  L is the output report
// length of the HID capabilities, the control output report goes out with
// HidD_SetOutputReport, and the input-report buffers are asked for with
// HidD_SetNumInputBuffers.  hidapi reads on a handle of its own, whose
// buffer count hidapi chooses (64); the engine drains it every tick.
#include <windows.h>

#include <vector>

#include "base/file_path.h"
#include "base/windows_error.h"
#include "link/platform/hid_node.h"
#include "link/platform/hid_sdk.h"

namespace quorvex {
namespace {

HANDLE OpenInterface(const std::string& path, DWORD access) {
    return ::CreateFileW(PathFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

struct HidNode::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

HidNode::HidNode(const std::string& path, std::uint32_t inputReportBuffers)
    : state_(std::make_unique<State>()) {
    state_->handle = OpenInterface(path, GENERIC_READ | GENERIC_WRITE);
    if (state_->handle != INVALID_HANDLE_VALUE && inputReportBuffers > 0)
        ::HidD_SetNumInputBuffers(state_->handle, inputReportBuffers);
}

HidNode::~HidNode() {
    if (state_->handle != INVALID_HANDLE_VALUE) ::CloseHandle(state_->handle);
}

std::optional<std::uint16_t> HidNode::ReportLength() {
    if (state_->handle == INVALID_HANDLE_VALUE) return std::nullopt;
    PHIDP_PREPARSED_DATA data = nullptr;
    if (!::HidD_GetPreparsedData(state_->handle, &data)) return std::nullopt;
    HIDP_CAPS caps{};
    const bool ok = ::HidP_GetCaps(data, &caps) == HIDP_STATUS_SUCCESS;
    ::HidD_FreePreparsedData(data);
    if (!ok || caps.OutputReportByteLength == 0) return std::nullopt;
    return static_cast<std::uint16_t>(caps.OutputReportByteLength);
}

HidNode::ControlSend HidNode::SendControlOutputReport(const std::uint8_t* report,
                                                      std::uint32_t length) {
    if (state_->handle == INVALID_HANDLE_VALUE) return ControlSend::Unsupported;
    std::vector<std::uint8_t> copy(report, report + length);  // the call takes a writable buffer
    return ::HidD_SetOutputReport(state_->handle, copy.data(), static_cast<ULONG>(copy.size()))
               ? ControlSend::Sent
               : ControlSend::Failed;
}

std::string HidNode::OpenFailure(const std::string& path) {
    const HANDLE handle = OpenInterface(path, GENERIC_READ | GENERIC_WRITE);
    if (handle == INVALID_HANDLE_VALUE) return WindowsErrorText(::GetLastError());
    ::CloseHandle(handle);
    return {};
}

}  // namespace quorvex
