// Whole reports through one overlapped handle of the HID interface
// (overlapped_reports_windows.cpp): each ReadFile returns one input report,
// each WriteFile takes one output report.  A thread of its own keeps a read
// pending at all times and queues what arrives, so a read of the caller
// takes the reports that came since the last one at once, however long the
// system takes to complete a ReadFile.
#pragma once

#include <cstdint>
#include <memory>

#include "link/hid_library.h"

namespace quorvex {

class OverlappedReports {
public:
    // handle: a HANDLE opened with FILE_FLAG_OVERLAPPED, owned by the caller
    // and kept open as long as this object lives.  readLength: the bytes
    // every ReadFile asks for (at least the interface's input report
    // length).  capacity: the most reports queued; beyond it the oldest go.
    OverlappedReports(void* handle, std::uint32_t readLength, std::uint32_t capacity);
    ~OverlappedReports();  // ends the pending read and the thread
    OverlappedReports(const OverlappedReports&) = delete;
    OverlappedReports& operator=(const OverlappedReports&) = delete;

    // The oldest queued report into slot (length bytes at most), waiting up
    // to waitMs for one: the report's byte count (its bytes beyond length are
    // dropped), 0 when none came in time, -1 once the queue is empty and the
    // handle failed (device gone).  As ReadOneReport of report_slots.h.
    int ReadOne(std::uint8_t* slot, std::uint32_t length, int waitMs);

    // Writes one report and waits up to timeoutMs for the system to take it:
    // kHidSuccess when all length bytes went, kHidTransferFailed otherwise
    // (a write not done in time is cancelled).
    HidStatus Write(const std::uint8_t* report, std::uint32_t length, std::uint32_t timeoutMs);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quorvex
