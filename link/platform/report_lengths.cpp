#include "link/platform/report_lengths.h"

#include <algorithm>

namespace quorvex {

InterfaceLengths LengthsFromCaps(std::uint16_t outputReportBytes, std::uint16_t inputReportBytes) {
    InterfaceLengths lengths;
    if (outputReportBytes > 0 && outputReportBytes <= kMaxReportBytes)
        lengths.report = outputReportBytes;
    const std::uint32_t input = inputReportBytes <= kMaxReportBytes ? inputReportBytes : 0;
    lengths.read = std::max<std::uint32_t>(input, lengths.report);
    return lengths;
}

}  // namespace quorvex
