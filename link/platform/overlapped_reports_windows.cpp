// A HID ReadFile has no time-out of its own, on Windows as under wine: it
// pends until the handle's input buffer holds a report (each handle has its
// own buffer on Windows; wine 8 keeps a queue per handle too).  The wait
// below is the get-report time-out, and a read that outlives it stays
// pending for the next call.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "link/platform/overlapped_reports.h"

namespace quorvex {

struct OverlappedReports::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::vector<std::uint8_t> buffer;  // the pending read's, so it outlives each call
    OVERLAPPED read{};
    bool pending = false;
    OVERLAPPED write{};
};

namespace {

// Waits for the end of a request on handle that was cancelled or is about to
// be, so that its buffer and OVERLAPPED may go.
void Drain(HANDLE handle, OVERLAPPED& request) {
    ::CancelIoEx(handle, &request);
    DWORD ignored = 0;
    ::GetOverlappedResult(handle, &request, &ignored, TRUE);
}

}  // namespace

OverlappedReports::OverlappedReports(void* handle, std::uint32_t readLength)
    : state_(std::make_unique<State>()) {
    state_->handle = static_cast<HANDLE>(handle);
    state_->buffer.resize(std::max<std::uint32_t>(readLength, 1));
    // Manual-reset events: GetOverlappedResult and the waits below look at
    // them without consuming them.
    state_->read.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    state_->write.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

OverlappedReports::~OverlappedReports() {
    if (state_->pending) Drain(state_->handle, state_->read);
    if (state_->read.hEvent != nullptr) ::CloseHandle(state_->read.hEvent);
    if (state_->write.hEvent != nullptr) ::CloseHandle(state_->write.hEvent);
}

int OverlappedReports::ReadOne(std::uint8_t* slot, std::uint32_t length, int waitMs) {
    State& s = *state_;
    if (s.read.hEvent == nullptr) return -1;
    if (!s.pending) {
        ::ResetEvent(s.read.hEvent);
        s.read.Offset = s.read.OffsetHigh = 0;
        if (!::ReadFile(s.handle, s.buffer.data(), static_cast<DWORD>(s.buffer.size()), nullptr,
                        &s.read) &&
            ::GetLastError() != ERROR_IO_PENDING)
            return -1;
        // Done at once or under way: either way the event tells, below.
        s.pending = true;
    }
    if (::WaitForSingleObject(s.read.hEvent, static_cast<DWORD>(std::max(waitMs, 0))) != WAIT_OBJECT_0)
        return 0;  // still under way: the next call waits on the same read
    DWORD got = 0;
    const bool ok = ::GetOverlappedResult(s.handle, &s.read, &got, FALSE) != 0;
    s.pending = false;
    if (!ok) return -1;
    std::memcpy(slot, s.buffer.data(), std::min<std::size_t>(got, length));
    return static_cast<int>(std::min<DWORD>(got, static_cast<DWORD>(length)));
}

HidStatus OverlappedReports::Write(const std::uint8_t* report, std::uint32_t length,
                                   std::uint32_t timeoutMs) {
    State& s = *state_;
    if (s.write.hEvent == nullptr) return kHidTransferFailed;
    ::ResetEvent(s.write.hEvent);
    s.write.Offset = s.write.OffsetHigh = 0;
    if (!::WriteFile(s.handle, report, length, nullptr, &s.write) &&
        ::GetLastError() != ERROR_IO_PENDING)
        return kHidTransferFailed;
    if (::WaitForSingleObject(s.write.hEvent, timeoutMs) != WAIT_OBJECT_0) {
        Drain(s.handle, s.write);
        return kHidTransferFailed;
    }
    DWORD written = 0;
    if (!::GetOverlappedResult(s.handle, &s.write, &written, FALSE)) return kHidTransferFailed;
    return written == length ? kHidSuccess : kHidTransferFailed;
}

}  // namespace quorvex
