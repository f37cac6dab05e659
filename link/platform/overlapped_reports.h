// Whole reports through one overlapped handle of the HID interface
// (overlapped_reports_windows.cpp): each ReadFile returns one input report,
// each WriteFile takes one output report.  One read is kept pending between
// calls, so a report that arrives after a read gave up waiting is taken by
// the next read instead of being lost with a cancelled request.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "link/hid_library.h"

namespace quorvex {

class OverlappedReports {
public:
    // handle: a HANDLE opened with FILE_FLAG_OVERLAPPED, owned by the caller
    // and kept open as long as this object lives.  readLength: the bytes
    // every ReadFile asks for (at least the interface's input report length).
    OverlappedReports(void* handle, std::uint32_t readLength);
    ~OverlappedReports();  // cancels a pending read and waits for its end
    OverlappedReports(const OverlappedReports&) = delete;
    OverlappedReports& operator=(const OverlappedReports&) = delete;

    // One report into slot (length bytes at most), waiting up to waitMs for
    // it: the report's byte count (its bytes beyond length are dropped), 0
    // when none came in time, -1 when the read failed (device gone).  As
    // ReadOneReport of report_slots.h.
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
