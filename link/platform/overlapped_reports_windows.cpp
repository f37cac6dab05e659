// A HID ReadFile has no time-out of its own, on Windows as under wine: it
// pends until the handle's input buffer holds a report.  Windows completes
// a read for a report already buffered within ReadFile itself; wine hands
// every request on a device to the driver's process (winedevice), so an
// overlapped ReadFile always returns pending and completes a moment later,
// and a read that waited 0 ms would take no report at all.  The reading
// thread below keeps a read pending on both, and the caller's get-report
// time-out is a wait on the queue it fills.
#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "link/platform/overlapped_reports.h"

namespace quorvex {

struct OverlappedReports::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::uint32_t readLength = 1;
    std::size_t capacity = 1;
    HANDLE stop = nullptr;  // set: the thread ends
    HANDLE readDone = nullptr;
    HANDLE writeDone = nullptr;
    std::thread reader;

    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::vector<std::uint8_t>> queue;  // oldest first
    bool failed = false;                          // the handle failed: no more reports

    void Read();
};

namespace {

// Waits for the end of a request on handle after cancelling it, so that its
// buffer and OVERLAPPED may go.
void CancelAndWait(HANDLE handle, OVERLAPPED& request) {
    ::CancelIoEx(handle, &request);
    DWORD ignored = 0;
    ::GetOverlappedResult(handle, &request, &ignored, TRUE);
}

}  // namespace

void OverlappedReports::State::Read() {
    std::vector<std::uint8_t> buffer(readLength);
    for (;;) {
        OVERLAPPED request{};
        request.hEvent = readDone;
        ::ResetEvent(readDone);
        if (!::ReadFile(handle, buffer.data(), readLength, nullptr, &request) &&
            ::GetLastError() != ERROR_IO_PENDING)
            break;
        const HANDLE events[2] = {readDone, stop};
        if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
            CancelAndWait(handle, request);
            return;  // stopped: not a failure of the device
        }
        DWORD got = 0;
        if (!::GetOverlappedResult(handle, &request, &got, FALSE)) break;
        if (got == 0) continue;
        const std::lock_guard<std::mutex> lock(mutex);
        if (queue.size() >= capacity) queue.pop_front();  // as Windows' own buffers do
        queue.emplace_back(buffer.begin(), buffer.begin() + got);
        arrived.notify_all();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    failed = true;
    arrived.notify_all();
}

OverlappedReports::OverlappedReports(void* handle, std::uint32_t readLength, std::uint32_t capacity)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.handle = static_cast<HANDLE>(handle);
    s.readLength = std::max<std::uint32_t>(readLength, 1);
    s.capacity = std::max<std::uint32_t>(capacity, 1);
    // Manual-reset events: GetOverlappedResult and the waits look at them
    // without consuming them.
    s.stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    s.readDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    s.writeDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (s.stop == nullptr || s.readDone == nullptr || s.writeDone == nullptr) {
        s.failed = true;
        return;
    }
    s.reader = std::thread([&s] { s.Read(); });
}

OverlappedReports::~OverlappedReports() {
    State& s = *state_;
    if (s.reader.joinable()) {
        ::SetEvent(s.stop);
        s.reader.join();
    }
    for (HANDLE event : {s.stop, s.readDone, s.writeDone})
        if (event != nullptr) ::CloseHandle(event);
}

int OverlappedReports::ReadOne(std::uint8_t* slot, std::uint32_t length, int waitMs) {
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.arrived.wait_for(lock, std::chrono::milliseconds(std::max(waitMs, 0)),
                       [&s] { return !s.queue.empty() || s.failed; });
    if (s.queue.empty()) return s.failed ? -1 : 0;
    const std::vector<std::uint8_t> report = std::move(s.queue.front());
    s.queue.pop_front();
    const std::size_t n = std::min<std::size_t>(report.size(), length);
    std::memcpy(slot, report.data(), n);
    return static_cast<int>(n);
}

HidStatus OverlappedReports::Write(const std::uint8_t* report, std::uint32_t length,
                                   std::uint32_t timeoutMs) {
    State& s = *state_;
    if (s.writeDone == nullptr) return kHidTransferFailed;
    OVERLAPPED request{};
    request.hEvent = s.writeDone;
    ::ResetEvent(s.writeDone);
    if (!::WriteFile(s.handle, report, length, nullptr, &request) &&
        ::GetLastError() != ERROR_IO_PENDING)
        return kHidTransferFailed;
    if (::WaitForSingleObject(s.writeDone, timeoutMs) != WAIT_OBJECT_0) {
        CancelAndWait(s.handle, request);
        return kHidTransferFailed;
    }
    DWORD written = 0;
    if (!::GetOverlappedResult(s.handle, &request, &written, FALSE)) return kHidTransferFailed;
    // Windows counts the report id byte among the bytes written; wine 8's
    // HID class leaves it out and counts length - 1 for a whole report.
    return written == length || written + 1 == length ? kHidSuccess : kHidTransferFailed;
}

}  // namespace quorvex
