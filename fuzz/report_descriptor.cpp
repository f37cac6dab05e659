// The report descriptor parser on arbitrary descriptors, as a hidraw node
// (or a device that lies) might hand them out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/platform/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so that any read past the end is caught.
    const std::vector<std::uint8_t> descriptor(data, data + size);
    const auto length = quorvex::LargestOutputReportLength(descriptor.data(), descriptor.size());
    // A found report always has its id byte and at least one data bit.
    if (length && *length < 2) std::abort();
    quorvex::LargestOutputReportLength(nullptr, size);
    return 0;
}
