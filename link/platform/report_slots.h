// The read loop of the hidapi backend, apart from hidapi so that it can be
// driven by any per-report read: reports go one after another into slots of
// the report length, and the get-report time-out bounds the whole read.
#pragma once

#include <cstdint>
#include <functional>

#include "link/hid_library.h"

namespace quorvex {

// Reads one report of at most length bytes into slot, waiting up to waitMs:
// the bytes read, 0 when none arrived in time, negative on an error (as
// hid_read_timeout does).
using ReadOneReport = std::function<int(std::uint8_t* slot, std::uint32_t length, int waitMs)>;

// Fills up to numReports slots of length bytes at buffer (room for all of
// them is the caller's to check); a short report is padded with zeros to its
// slot, and a count beyond the slot is taken as a full one.  kHidSuccess when
// numReports came, kHidTimeout when fewer, and kHidTransferFailed on a read
// error; bytesReturned counts whole slots.
HidStatus ReadReportSlots(const ReadOneReport& readOne, std::uint8_t* buffer, std::uint32_t length,
                          std::uint32_t numReports, std::uint32_t getReportMs,
                          std::uint32_t& bytesReturned);

}  // namespace quorvex
