// Windows' device-change notices read from their bytes: the event of
// WM_DEVICECHANGE and its DEV_BROADCAST_DEVICEINTERFACE_W record.  Kept
// apart from the system's headers so that it is built and tested everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "link/device_notifier.h"

namespace quorvex {

constexpr std::uint32_t kDeviceArrival = 0x8000;         // DBT_DEVICEARRIVAL
constexpr std::uint32_t kDeviceRemoveComplete = 0x8004;  // DBT_DEVICEREMOVECOMPLETE
constexpr std::uint32_t kDeviceTypeInterface = 5;        // DBT_DEVTYP_DEVICEINTERFACE
// Size, device type, reserved, class identifier; the UTF-16 name follows.
constexpr std::size_t kInterfaceRecordNameOffset = 28;
// Larger records than this are taken as damaged.
constexpr std::uint32_t kMaxInterfaceRecordBytes = 64 * 1024;

// The notice for an arrival or removal of a device interface, with its path
// as UTF-8; nullopt for any other event, no record, another device type, or
// a record too short or too long.  The record's own size field bounds the
// name, which ends at its first NUL.
std::optional<DeviceNotice> ParseDeviceChange(std::uint32_t event, const std::uint8_t* record);

}  // namespace quorvex
