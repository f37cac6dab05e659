// Reading the output report length out of a HID report descriptor, for
// hidraw nodes whose library gives no report lengths of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorvex {

// Bytes of the largest output report the descriptor declares, report id byte
// included (hidraw writes always start with it, 0 when the device numbers no
// reports).  nullopt when the descriptor declares no output report, is cut
// short, or declares one longer than 65,535 bytes.
std::optional<std::uint16_t> LargestOutputReportLength(const std::uint8_t* descriptor,
                                                       std::size_t size);

}  // namespace quorvex
