// What the simulated ESC answers, and how the box frames the answers into
// input reports that wait for the next read.
#include <gtest/gtest.h>

#include "tests/sim/sim_wire.h"

namespace quorvex::sim::testing {
namespace {

TEST(SimBoxFraming, ConnectReportIsAnsweredAtTheNextReadInOneZeroFilledReport) {
    Wire wire;
    wire.Open();
    ASSERT_EQ(wire.Connect(), kHidSuccess);
    ASSERT_EQ(wire.box.ControlReports().size(), 1u);

    // Read takes the number of reports wanted and returns success only if that many came.
    const ReadResult first = wire.Read(1);
    EXPECT_EQ(first.status, kHidSuccess);  // asked for 1, 1 came
    ASSERT_EQ(first.reports.size(), 1u);
    const Bytes& report = first.reports[0];
    ASSERT_EQ(report.size(), kSimReportLength);
    EXPECT_EQ(report[0], 0x02);
    EXPECT_EQ(report[1], 8);
    // Byte 0 is the report id and byte 1 the count, so the 8 data bytes fill positions 2 to 9 and
    // the filler starts at 10.
    EXPECT_EQ(Bytes(report.begin() + 2, report.begin() + 10), (Bytes{0xD7, 2, 0, 1, 0, 5, 3, 9}));
    EXPECT_EQ(Bytes(report.begin() + 10, report.end()), Bytes(kSimReportLength - 10, 0x00));

    const ReadResult second = wire.Read(4);
    EXPECT_EQ(second.status, kHidTimeout);  // nothing more: fewer than asked, none
    EXPECT_TRUE(second.reports.empty());
}

TEST(SimBoxFraming, LongReplyIsCutIntoReportsOf59AndReadStatusFollowsTheCount) {
    Wire wire;
    wire.Open();
    wire.box.InjectStrayBytes(Bytes(60, 0x33));
    ASSERT_EQ(wire.Send({0xE1}), kHidSuccess);  // 60 stray bytes + E1 = 61 bytes

    const ReadResult one = wire.Read(1);
    EXPECT_EQ(one.status, kHidSuccess);
    ASSERT_EQ(one.reports.size(), 1u);
    EXPECT_EQ(one.reports[0][1], 59);

    // The first report took 59 of the 61 bytes, which leaves the last 0x33 and E1. Three reports
    // were asked for and one came, so the status is a timeout although the data is good; a caller
    // must look at the reports as well.
    const ReadResult rest = wire.Read(3);
    EXPECT_EQ(rest.status, kHidTimeout);
    ASSERT_EQ(rest.reports.size(), 1u);
    EXPECT_EQ(rest.data, (Bytes{0x33, 0xE1}));
}

TEST(SimBoxFraming, RepliesWaitForAReadAndAccumulateInOrder) {
    Wire wire;
    wire.Open();
    ASSERT_EQ(wire.Send({0xE1}), kHidSuccess);
    ASSERT_EQ(wire.Send({0xE2}), kHidSuccess);
    // Each send made its own report. One read then takes both and joins their data in the order
    // sent.
    EXPECT_EQ(wire.box.PendingInputReports(), 2u);
    EXPECT_EQ(wire.Read().data, (Bytes{0xE1, 0xE2, 2, 1, 5, 12, 3, 9}));
}

// The claimed count of 200 is larger than the data a report can hold. The report itself keeps its
// normal length and is filled to its last byte, so a reader that believes the count would run past
// the end.
TEST(SimBoxFraming, OversizeCountReportCarriesTheClaimedCountOverAFullReport) {
    Wire wire;
    wire.Open();
    wire.box.InjectOversizeCountReport(200);
    const ReadResult read = wire.Read(2);
    ASSERT_EQ(read.reports.size(), 1u);
    EXPECT_EQ(read.reports[0].size(), kSimReportLength);
    EXPECT_EQ(read.reports[0][1], 200);
    EXPECT_EQ(read.reports[0].back(), 0xA5);
}

TEST(SimBoxFraming, SmallerReportLengthShrinksTheReports) {
    Wire wire;
    // Set before Open, so that the link works with the new length from the start.
    wire.box.SetReportLength(61);
    wire.Open();
    EXPECT_EQ(wire.L(), 61);
    // A report of 61 bytes has an id, a count and 59 data bytes. The 59 stray bytes fill the first
    // one and E1 goes alone into a second.
    wire.box.InjectStrayBytes(Bytes(59, 0x44));
    ASSERT_EQ(wire.Send({0xE1}), kHidSuccess);
    const ReadResult read = wire.Read();
    ASSERT_EQ(read.reports.size(), 2u);
    EXPECT_EQ(read.reports[0].size(), 61u);
    EXPECT_EQ(read.reports[0][1], 59);  // a full report has no filler
    EXPECT_EQ(read.reports[1][1], 1);
}

TEST(SimBoxFraming, MalformedOutputReportsAreDroppedByTheBox) {
    Wire wire;
    wire.Open();
    // Correct apart from its id: it claims one byte and carries a poll.
    Bytes wrongId(wire.L(), 0x00);
    wrongId[0] = 0x03;
    wrongId[1] = 1;
    wrongId[2] = 0xE1;
    // The id is right but the count is 60, one above the 59 data bytes allowed. The body is full
    // of E1, so even a partly accepted report would show up as polls.
    Bytes countTooBig(wire.L(), 0xE1);
    countTooBig[0] = 0x02;
    countTooBig[1] = 60;
    for (const Bytes& report : {wrongId, countTooBig}) {
        // Calls the box directly, as the reports have to reach it malformed. The call still
        // returns success, so the sender is not told that the box dropped them.
        EXPECT_EQ(wire.box.SetOutputReportInterrupt(wire.handle, report.data(),
                                                     static_cast<std::uint32_t>(report.size())),
                  kHidSuccess);
    }
    EXPECT_TRUE(wire.box.ReceivedStream().empty());
    EXPECT_TRUE(wire.Read().data.empty());
}

struct KindCase {
    std::uint8_t kind;
    Bytes params;  // defaults in reply form
};

class SimEscByKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(SimEscByKind, AnswersPollVersionAndDefaultParameters) {
    const KindCase& c = GetParam();
    EscConfig config;
    config.kind = c.kind;
    Wire wire(config);
    wire.Open();
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
    const Bytes version = wire.Ask({0xE2});
    ASSERT_EQ(version.size(), 7u);
    EXPECT_EQ(version[1], c.kind);
    // The version is the same for each kind in the table; only the kind byte before it changes.
    EXPECT_EQ(Bytes(version.begin() + 2, version.end()), (Bytes{1, 5, 12, 3, 9}));
    EXPECT_EQ(wire.Ask({0xE3}), c.params);
    // One request of each sort was sent, so each counter must stand at exactly 1.
    EXPECT_EQ(wire.box.EscState().polls, 1);
    EXPECT_EQ(wire.box.EscState().versionQueries, 1);
    EXPECT_EQ(wire.box.EscState().paramReads, 1);
}

// The block length depends on the kind: 11, 11, 14, 12 and 6 bytes for kinds 1 to 5. Kind 4
// repeats the bytes of kind 1 and adds a 0. Kind 7 answers reads with eleven bytes too, although a
// parameter frame sent to it is not stored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SimEscByKind,
    ::testing::Values(
        KindCase{1, {0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C}},
        KindCase{2, {0x03, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01}},
        KindCase{3, {0x06, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01, 0x04, 0x05, 0x04}},
        KindCase{4, {0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C, 0x00}},
        KindCase{5, {0x03, 0x01, 0x01, 0x01, 0x19, 0xE4}},
        KindCase{7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}));

struct FrameCase {
    const char* name;
    std::uint8_t kind;
    Bytes frame;
    // Sets how the frame is cut: at 1, a 13-byte frame goes out as 13 reports.
    std::size_t perReport;  // data bytes per output report
    bool stored;
};

class SimEscParamFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SimEscParamFrames, StoresWholeFramesOfItsKindOnly) {
    const FrameCase& c = GetParam();
    EscConfig config;
    config.kind = c.kind;
    Wire wire(config);
    wire.Open();
    // What a read must still return if the frame is not stored.
    const Bytes before = wire.box.EscState().params;
    ASSERT_EQ(wire.Send(c.frame, c.perReport), kHidSuccess);
    EXPECT_TRUE(wire.Read().data.empty());  // a parameter write is not answered

    const Bytes after = wire.Ask({0xE3});
    if (c.stored) {
        ASSERT_EQ(wire.box.EscState().paramWrites.size(), 1u);
        EXPECT_EQ(wire.box.EscState().paramWrites[0], c.frame);
        // The stored block is the frame without its lead and trailer.
        EXPECT_EQ(after, Bytes(c.frame.begin() + 1, c.frame.end() - 1));
    } else {
        EXPECT_TRUE(wire.box.EscState().paramWrites.empty());
        EXPECT_EQ(after, before);
    }
}

// The cuts show that a frame is put together across reports: 16 bytes by 5 take four. The codes E1
// to E4 inside a frame count as parameter bytes and get no answer. A frame ending in D0 is
// dropped, and so is a well-formed one sent to kind 7.
INSTANTIATE_TEST_SUITE_P(
    Frames, SimEscParamFrames,
    ::testing::Values(
        FrameCase{"car_one_report", 2, {0xF2, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 0xD1}, 59, true},
        FrameCase{"car_one_byte_per_report", 2, {0xF2, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 0xD1}, 1, true},
        FrameCase{"turbo", 3, {0xF2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xD1}, 5, true},
        FrameCase{"multi_holds_poll_codes", 5, {0xF2, 0xE1, 0xE2, 0xE3, 0xE4, 0x10, 0x20, 0xD1}, 3, true},
        FrameCase{"air_bec", 4, {0xF2, 0, 1, 0, 4, 3, 1, 1, 1, 1, 15, 15, 2, 0xD1}, 59, true},
        FrameCase{"wrong_trailer", 1, {0xF2, 0, 1, 0, 4, 3, 1, 1, 1, 1, 12, 12, 0xD0}, 59, false},
        FrameCase{"unknown_kind", 7, {0xF2, 0, 1, 0, 4, 3, 1, 1, 1, 1, 12, 12, 0xD1}, 59, false}),
    [](const ::testing::TestParamInfo<FrameCase>& p) { return std::string(p.param.name); });

TEST(SimEsc, UpdateOnlyEscAnswersPollsWithFD) {
    EscConfig config;
    config.updateOnly = true;
    Wire wire(config);
    wire.Open();
    // The poll gets FD in place of E1, and the ESC state shows it in the loader without any
    // further command.
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xFD});
    EXPECT_TRUE(wire.box.EscState().inLoader);
}

TEST(SimEsc, PartialFrameIsDroppedAfterAGapButContinuedWithinIt) {
    struct Case {
        std::uint32_t gapMs;
        Bytes pollReply;
    } cases[] = {{100, {}}, {600, {0xE1}}};
    // After F2 and three bytes the frame is incomplete. At 100 ms E1 is taken as its fourth
    // parameter byte and gets no answer; at 600 ms the partial frame has been dropped and E1 is a
    // poll again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapMs);
        // A new wire for each case, so the unfinished frame of the first cannot reach the second.
        Wire wire;
        wire.Open();
        ASSERT_EQ(wire.Send({0xF2, 1, 2, 3}), kHidSuccess);
        // The simulated clock is moved by hand, so the test does not really wait.
        wire.clock.Advance(c.gapMs);
        EXPECT_EQ(wire.Ask({0xE1}), c.pollReply);  // within the gap E1 is a parameter byte
    }
}

}  // namespace
}  // namespace quorvex::sim::testing
