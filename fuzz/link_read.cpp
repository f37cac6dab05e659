// Link::Read and Link::Flush on arbitrary input reports from a HID library
// that may also lie about the report length, the status and the byte count.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "link/link.h"
#include "tests/link/fake_hid_library.h"

namespace {

// Far beyond the box's 65 bytes; larger reports and reads only cost time.
constexpr std::uint16_t kLargestReport = 1024;
constexpr std::uint32_t kLargestRead = 10 * 59 + 58;
constexpr std::uint32_t kMostReportsAsked = 600;  // beyond the 512 buffers asked for at open
constexpr int kMostReads = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    quorvex::test::FakeHidLibrary hid;
    quorvex::Link link(hid);

    hid.boxes = {"/dev/hidraw0"};
    hid.openSucceeds = in.ConsumeProbability<float>() > 0.05f;
    hid.reportLength = in.ConsumeIntegralInRange<std::uint16_t>(0, kLargestReport);
    hid.maxReportRequest = in.ConsumeIntegralInRange<std::uint32_t>(0, kMostReportsAsked);
    if (in.ConsumeBool()) {
        hid.readStatus = in.PickValueInArray(
            {quorvex::kHidTimeout, quorvex::kHidTransferFailed, quorvex::kHidNotOpened});
    }
    if (in.ConsumeBool()) hid.bytesReturnedLie = in.ConsumeIntegral<std::uint32_t>();
    link.Open(0);

    for (int read = 0; read < kMostReads && in.remaining_bytes() > 0; ++read) {
        const int reports = in.ConsumeIntegralInRange(0, 4);
        for (int r = 0; r < reports; ++r) {
            // Whole reports as the library hands them out: id, count, data.
            hid.input.push_back(in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 80)));
        }
        if (in.ConsumeIntegralInRange(0, 7) == 0) {
            link.Flush();
            continue;
        }
        // A destination of exactly length bytes, so that a write past it is caught.
        const std::uint32_t length = in.ConsumeIntegralInRange<std::uint32_t>(0, kLargestRead);
        std::vector<std::uint8_t> destination(length);
        std::uint32_t count = 0xDEADBEEF;
        if (link.Read(destination.data(), length, count) && count > length) std::abort();
    }
    link.Close();
    return 0;
}
