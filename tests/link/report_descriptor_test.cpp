// The output report length read from report descriptors, good and bad.
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <vector>

#include "link/platform/report_descriptor.h"

namespace quorvex {
namespace {

// One descriptor and the length expected from it. The length is in bytes and includes the leading
// id byte; nullopt means that the descriptor gives no usable length.
struct DescriptorCase {
    const char* name;
    std::vector<std::uint8_t> descriptor;
    std::optional<std::uint16_t> length;
};

// Failures then show the case name instead of the struct's raw bytes.
void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class ReportDescriptorTest : public ::testing::TestWithParam<DescriptorCase> {};

// Bits are added up per report id as size * count, rounded up to bytes, and one is added for the
// id byte; the largest report wins. 8 bits * 64 gives 65, two items of 32 bytes in one report also
// give 65, and 5 single bits give 1 + 1 = 2. Pop brings back the count of 16 that was pushed,
// hence 17.
TEST_P(ReportDescriptorTest, LargestOutputReportPlusIdByte) {
    const DescriptorCase& c = GetParam();
    // Malformed input voids the whole result: a good 64-byte output item followed by a cut-off
    // long item gives nullopt, not 65. A length too big for 16 bits ends the same way, as with
    // 65535 * 65535 bits, over 536 million bytes.
    EXPECT_EQ(LargestOutputReportLength(c.descriptor.data(), c.descriptor.size()), c.length);
}

// Item bytes: 06 usage page (2 bytes), 09 usage, A1 collection, C0 end, 85 report id,
// 75 report size, 95 report count, 81 input, 91 output, A4 push, B4 pop.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportDescriptorTest,
    ::testing::Values(
        DescriptorCase{"NumberedReportsLargestWins",
                       {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01,
                        0x85, 0x02, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02,  // id 2: 64 bytes out
                        0x85, 0xFD, 0x95, 0x3F, 0x09, 0x01, 0x91, 0x02,              // id FD: 63 bytes out
                        0x85, 0x03, 0x95, 0x7F, 0x09, 0x01, 0x81, 0x02,              // input does not count
                        0xC0},
                       65},
        DescriptorCase{"UnnumberedStillCountsTheLeadingByte", {0x75, 0x08, 0x95, 0x40, 0x91, 0x02}, 65},
        DescriptorCase{"ItemsOfOneReportAddUp",
                       {0x85, 0x02, 0x75, 0x08, 0x95, 0x20, 0x91, 0x02, 0x95, 0x20, 0x91, 0x02}, 65},
        DescriptorCase{"BitsRoundUpToBytes", {0x75, 0x01, 0x95, 0x05, 0x91, 0x02}, 2},
        DescriptorCase{"PopRestoresPushedGlobals",
                       {0x75, 0x08, 0x95, 0x10, 0xA4, 0x95, 0x40, 0xB4, 0x91, 0x02}, 17},
        DescriptorCase{"FourByteDataAndLongItem",
                       {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x97, 0x3C, 0x00, 0x00, 0x00, 0x91, 0x02},
                       61},
        DescriptorCase{"OnlyInputReports", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02}, std::nullopt},
        DescriptorCase{"Empty", {}, std::nullopt},
        DescriptorCase{"ItemCutShort", {0x75, 0x08, 0x96, 0x40}, std::nullopt},
        DescriptorCase{"LongItemCutShort", {0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0xFE, 0x09}, std::nullopt},
        DescriptorCase{"LongItemRunsPastTheEnd",
                       {0x75, 0x08, 0x95, 0x40, 0x91, 0x02, 0xFE, 0x09, 0x00}, std::nullopt},
        // 0xFFFFFFFF x 0xFFFFFFFF bits, then 3 x 0xAAAAAAAD: the sum would wrap to 8 bits.
        DescriptorCase{"SumThatWouldWrapStaysTooLong",
                       {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02,
                        0x75, 0x03, 0x97, 0xAD, 0xAA, 0xAA, 0xAA, 0x91, 0x02},
                       std::nullopt},
        DescriptorCase{"PopWithoutPush", {0xB4, 0x75, 0x08, 0x95, 0x40, 0x91, 0x02}, std::nullopt},
        DescriptorCase{"AbsurdlyLong",
                       {0x77, 0xFF, 0xFF, 0x00, 0x00, 0x97, 0xFF, 0xFF, 0x00, 0x00, 0x91, 0x02},
                       std::nullopt}),
    [](const ::testing::TestParamInfo<DescriptorCase>& param) { return std::string(param.param.name); });

// The size says 10 bytes, so the pointer itself has to be checked; looking at the size alone would
// lead to a read through null.
TEST(ReportDescriptor, NullDescriptorIsNoLength) {
    EXPECT_EQ(LargestOutputReportLength(nullptr, 10), std::nullopt);
}

}  // namespace
}  // namespace quorvex
