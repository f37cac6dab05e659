// Byte streams through data reports: what goes out for each stream length and
// report length, and what a read collects from the reports that came in.
#include <gtest/gtest.h>

#include <ostream>

#include <numeric>
#include <vector>

#include "link/link.h"
#include "tests/link/fake_hid_library.h"

namespace quorvex {
namespace {

using test::FakeHidLibrary;

// Since 7 is odd, i * 7 + 1 modulo 256 repeats only after 256 bytes, so a chunk that is skipped,
// repeated or taken from the wrong offset shows up in a comparison. Offset 59, where a second
// report starts, holds 414 - 256 = 158, while offset 0 holds 1.
std::vector<std::uint8_t> Stream(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

template <typename Param>
std::string CaseName(const ::testing::TestParamInfo<Param>& param) {
    return param.param.name;
}

// A link already opened on the fake library. hid must stay declared before link: members are built
// in that order, and link is given hid. The constructor lists one box and sets its report length
// before Open(0) runs.
struct Opened {
    FakeHidLibrary hid;
    Link link{hid};
    explicit Opened(std::uint16_t reportLength = 65) {
        hid.boxes = {"/dev/hidraw0"};
        hid.reportLength = reportLength;
        link.Open(0);
    }
};

struct WriteCase {
    const char* name;
    std::uint16_t reportLength;
    std::uint32_t length;
    int sendsBeforeFailure;            // -1: none fails
    bool result;
    // A failing send is still recorded: with 150 bytes and one send allowed, two entries of 59 are
    // expected and the last 32 bytes are never handed over.
    std::vector<std::uint32_t> counts;  // count byte of each report handed to the library
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name for a parameter
// instead of its raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class LinkWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(LinkWriteTest, SplitsTheStreamIntoReportsOf59) {
    const WriteCase& c = GetParam();
    Opened o(c.reportLength);
    o.hid.interruptSendsBeforeFailure = c.sendsBeforeFailure;
    const std::vector<std::uint8_t> source = Stream(c.length);

    EXPECT_EQ(o.link.Write(source.data(), c.length), c.result);

    // This has to be an ASSERT, because the loop below indexes interruptReports by the positions
    // in counts.
    ASSERT_EQ(o.hid.interruptReports.size(), c.counts.size());
    std::size_t offset = 0;
    for (std::size_t r = 0; r < c.counts.size(); ++r) {
        SCOPED_TRACE("report " + std::to_string(r));
        const std::vector<std::uint8_t>& report = o.hid.interruptReports[r];
        const std::uint32_t n = c.counts[r];
        // Each report has the full report length however few bytes it carries. It also stops the
        // test before the iterators below could run past a shorter report.
        ASSERT_EQ(report.size(), c.reportLength);
        EXPECT_EQ(report[0], 0x02);
        EXPECT_EQ(report[1], n);
        EXPECT_TRUE(std::equal(report.begin() + 2, report.begin() + 2 + n, source.begin() + offset));
        // Data starts at index 2, after the id and the count. A full report of length 65 leaves 65
        // - 2 - 59 = 4 filler bytes; at length 61 the range is empty and the check holds
        // trivially.
        EXPECT_TRUE(std::all_of(report.begin() + 2 + n, report.end(), [](auto b) { return b == 0; }))
            << "filler is zero";
        offset += n;
    }
}

// The shortest usable report length is 61: id, count and 59 data bytes. At 60 a write fails even
// when the stream is empty or would fit, whereas an empty stream at 65 succeeds without sending.
// ImageBlock gives 8 * 59 = 472 bytes plus a last report of 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkWriteTest,
    ::testing::Values(
        WriteCase{"Empty", 65, 0, -1, true, {}},
        WriteCase{"OneByte", 65, 1, -1, true, {1}},
        WriteCase{"FullReport", 65, 59, -1, true, {59}},
        WriteCase{"OneOver", 65, 60, -1, true, {59, 1}},
        WriteCase{"ImageBlock", 65, 512, -1, true, {59, 59, 59, 59, 59, 59, 59, 59, 40}},
        WriteCase{"ShortestLengthNoFiller", 61, 59, -1, true, {59}},
        WriteCase{"LengthTooShort", 60, 10, -1, false, {}},
        WriteCase{"EmptyButLengthTooShort", 60, 0, -1, false, {}},
        WriteCase{"SecondSendFailsStops", 65, 150, 1, false, {59, 59}},
        WriteCase{"FirstSendFails", 65, 5, 0, false, {5}}),
    CaseName<WriteCase>);

TEST(LinkWrite, ClosedLinkSendsNothing) {
    FakeHidLibrary hid;
    Link link(hid);
    const std::uint8_t byte = 0x55;
    EXPECT_FALSE(link.Write(&byte, 1));
    EXPECT_TRUE(hid.interruptReports.empty());
}

struct ReadCase {
    const char* name;
    std::uint16_t reportLength;
    std::uint32_t length;
    // The report id is left out here; the test puts 0x02 in front of each entry before queueing
    // it.
    std::vector<std::vector<std::uint8_t>> reports;  // queued input: count byte, then data
    HidStatus readStatus;
    bool result;
    // One entry for each call to the library, so an empty list means the read was refused before
    // the library was asked.
    std::vector<std::uint32_t> asked;   // reports asked of the library per read
    std::vector<std::uint8_t> expected; // bytes stored (only checked on success)
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// n is not checked against data.size(), which lets a case claim more or fewer bytes than the
// report holds.
std::vector<std::uint8_t> Report(std::uint8_t n, std::vector<std::uint8_t> data) {
    data.insert(data.begin(), n);
    return data;
}

// Values count up from first, so Filled(59, 0) followed by Filled(59, 59) equals Filled(118, 0).
std::vector<std::uint8_t> Filled(std::size_t n, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LinkReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LinkReadTest, CollectsTheDataBytesOfWaitingReports) {
    const ReadCase& c = GetParam();
    Opened o(c.reportLength);
    o.hid.readStatus = c.readStatus;
    for (const auto& r : c.reports) {
        std::vector<std::uint8_t> report{0x02};
        report.insert(report.end(), r.begin(), r.end());
        o.hid.input.push_back(report);
    }
    // Guard bytes after the destination catch any write past length.
    std::vector<std::uint8_t> destination(c.length + 64, 0xA5);
    // An arbitrary start value that no case expects as a count, so a failed read that wrote to it
    // is noticed.
    std::uint32_t count = 777;

    EXPECT_EQ(o.link.Read(destination.data(), c.length, count), c.result);

    EXPECT_EQ(o.hid.readsAsked, c.asked);
    EXPECT_TRUE(std::all_of(destination.begin() + c.length, destination.end(),
                            [](auto b) { return b == 0xA5; }))
        << "nothing stored past length";
    if (c.result) {
        ASSERT_EQ(count, c.expected.size());
        EXPECT_TRUE(std::equal(c.expected.begin(), c.expected.end(), destination.begin()));
    } else {
        EXPECT_EQ(count, 777u) << "count untouched on failure";
    }
}

// A read asks for length / 59 reports, rounded down: 200 gives 3, 523 gives 8, and 58 gives none
// and fails. In OversizeCountCutToRoom the first report yields 65 - 2 = 63 bytes, leaving 118 - 63
// = 55 of the second report's 59.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkReadTest,
    ::testing::Values(
        ReadCase{"LengthBelowOneReport", 65, 58, {Report(3, {1, 2, 3})}, kHidSuccess, false, {}, {}},
        ReadCase{"OneReportAsked", 65, 59, {Report(3, {1, 2, 3})}, kHidSuccess, true, {1}, {1, 2, 3}},
        ReadCase{"ThreeReportsAskedFor200", 65, 200, {}, kHidSuccess, true, {3}, {}},
        ReadCase{"NothingArrived", 65, 523, {}, kHidSuccess, true, {8}, {}},
        ReadCase{"CountZeroAddsNothing", 65, 200,
                 {Report(2, {9, 8}), Report(0, {7, 7, 7}), Report(1, {6})}, kHidSuccess, true, {3},
                 {9, 8, 6}},
        ReadCase{"FullReportsBackToBack", 61, 118, {Report(59, Filled(59, 0)), Report(59, Filled(59, 59))},
                 kHidSuccess, true, {2}, Filled(118, 0)},
        ReadCase{"OnlyAskedReportsTaken", 65, 59, {Report(1, {1}), Report(1, {2})}, kHidSuccess, true,
                 {1}, {1}},
        // A count byte above what the report holds is cut to the report's L - 2 bytes.
        ReadCase{"OversizeCountCutToReport", 65, 177, {Report(0xFF, Filled(63, 0))}, kHidSuccess, true,
                 {3}, Filled(63, 0)},
        // ... and never beyond the room left in the destination.
        ReadCase{"OversizeCountCutToRoom", 65, 118,
                 {Report(0xFF, Filled(63, 0)), Report(59, Filled(59, 100))}, kHidSuccess, true, {2},
                 Concat(Filled(63, 0), Filled(55, 100))},
        ReadCase{"ReportLengthTooShort", 60, 200, {Report(1, {1})}, kHidSuccess, false, {}, {}},
        ReadCase{"ReadFails", 65, 200, {Report(1, {1})}, kHidTransferFailed, false, {3}, {}}),
    CaseName<ReadCase>);

// The destination has room for 59 bytes, so one report is asked for; the result must come from
// that report's count byte, not from the claimed 100000 bytes.
TEST(LinkRead, ByteCountBeyondTheBufferIsNotFollowed) {
    Opened o;
    o.hid.QueueReport(2, {4, 5});
    o.hid.bytesReturnedLie = 100000;  // a library that claims far more than it was given room for
    std::vector<std::uint8_t> destination(59 + 16, 0xA5);
    std::uint32_t count = 0;
    ASSERT_TRUE(o.link.Read(destination.data(), 59, count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(destination[0], 4);
    EXPECT_EQ(destination[1], 5);
}

// The count byte says 59, but 10 returned bytes less id and count leave 8, and that smaller number
// wins.
TEST(LinkRead, PartialTrailingReportIsCutToItsBytes) {
    Opened o;
    o.hid.QueueReport(59, Filled(59, 0));
    o.hid.bytesReturnedLie = 10;  // only id, count and 8 data bytes placed
    std::vector<std::uint8_t> destination(59);
    std::uint32_t count = 0;
    ASSERT_TRUE(o.link.Read(destination.data(), 59, count));
    EXPECT_EQ(count, 8u);
}

// Seven reports wait and the library's maximum is 5, so one flush makes a single request for 5 and
// leaves 2 queued. A link that was never opened asks for nothing.
TEST(LinkFlush, DrainsUpToTheLibrarysMaximumWhenOpen) {
    Opened o;
    o.hid.maxReportRequest = 5;
    for (int i = 0; i < 7; ++i) o.hid.QueueReport(1, {static_cast<std::uint8_t>(i)});
    o.link.Flush();
    EXPECT_EQ(o.hid.readsAsked, std::vector<std::uint32_t>{5});
    EXPECT_EQ(o.hid.input.size(), 2u);

    FakeHidLibrary closedHid;
    Link closed(closedHid);
    closed.Flush();
    EXPECT_TRUE(closedHid.readsAsked.empty());
}

// Taken literally, this maximum at 65 bytes a report would need a buffer of about 279 GB, so the
// request is capped at kInputReportBuffers.
TEST(LinkFlush, HugeLibraryMaximumIsBounded) {
    Opened o;
    o.hid.maxReportRequest = 0xFFFFFFFFu;
    o.link.Flush();
    ASSERT_EQ(o.hid.readsAsked.size(), 1u);
    EXPECT_EQ(o.hid.readsAsked[0], kInputReportBuffers);
}

// The trace gets the stream bytes alone, without report id, count byte or filler, with true for
// out and false for in.
TEST(LinkTrace, SeesStreamsOutAndNonEmptyReadsIn) {
    Opened o;
    std::vector<std::pair<bool, std::vector<std::uint8_t>>> seen;
    o.link.SetTrace([&](bool out, const std::uint8_t* bytes, std::uint32_t n) {
        // The bytes are copied so that the comparisons at the end don't depend on how long the
        // pointer stays valid.
        seen.emplace_back(out, std::vector<std::uint8_t>(bytes, bytes + n));
    });
    const std::vector<std::uint8_t> frame{0xF0, 0x01};
    ASSERT_TRUE(o.link.Write(frame.data(), 2));
    std::vector<std::uint8_t> destination(59);
    std::uint32_t count = 0;
    ASSERT_TRUE(o.link.Read(destination.data(), 59, count));  // nothing came: not traced
    o.hid.QueueReport(1, {0xA1});
    ASSERT_TRUE(o.link.Read(destination.data(), 59, count));

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, frame));
    EXPECT_EQ(seen[1], std::make_pair(false, std::vector<std::uint8_t>{0xA1}));
}


}  // namespace
}  // namespace quorvex
