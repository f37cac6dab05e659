// The report length L and the read length from a HID interface's capabilities.
#include <gtest/gtest.h>

#include "link/platform/report_lengths.h"

namespace quorvex {
namespace {

struct Case {
    std::uint16_t output, input;
    std::uint16_t report;
    std::uint32_t read;
};

TEST(ReportLengths, FromTheCapabilities) {
    const Case cases[] = {
        {65, 65, 65, 65},  // the usual box
        {61, 61, 61, 61},  // the shortest that carries a full data report
        {60, 60, 60, 60},  // too short for data: the link refuses it, not this
        {61, 65, 61, 65},  // longer input reports: the read asks for all of them
        {65, 33, 65, 65},  // shorter input reports: the slot's length is asked for
        {65, 0, 65, 65},   // no input reports
        {0, 64, 65, 65},   // no output reports: the fallback
        {4096, 4096, 4096, 4096}, {4097, 65, 65, 65},  // beyond any report the systems carry
        {65, 5000, 65, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "output " << c.output << ", input " << c.input);
        const InterfaceLengths lengths = LengthsFromCaps(c.output, c.input);
        EXPECT_EQ(lengths.report, c.report);
        EXPECT_EQ(lengths.read, c.read);
    }
}

}  // namespace
}  // namespace quorvex
