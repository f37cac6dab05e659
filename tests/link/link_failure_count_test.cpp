// The count of failed transfers that tells a box gone from a box with a
// hiccup: what each kind of transfer does to it, in sequences as they come.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "link/link.h"
#include "tests/link/fake_hid_library.h"

namespace quorvex {
namespace {

using test::FakeHidLibrary;

struct CountCase {
    const char* name;
    // One transfer each: W whole write, p write cut short after its first
    // report, w write whose report fails, R read that brings a report with
    // data, E read that brings a report with count 0, r read with an error
    // status, . read that finds nothing waiting; C the link closed and
    // opened again.
    const char* transfers;
    int count;
    Link::Failure last;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

struct Opened {
    FakeHidLibrary hid;
    Link link{hid};
    Opened() {
        hid.boxes = {"/dev/hidraw0"};
        link.Open(0);
    }

    void Transfer(char kind) {
        std::vector<std::uint8_t> bytes(kind == 'p' ? 70 : 5, 0x33);
        std::vector<std::uint8_t> room(kReportDataBytes * 4);
        std::uint32_t count = 0;
        switch (kind) {
        case 'W':
        case 'p':
        case 'w':
            hid.interruptSendsBeforeFailure = kind == 'W' ? -1 : kind == 'p' ? 1 : 0;
            EXPECT_EQ(link.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())), kind == 'W');
            hid.interruptSendsBeforeFailure = -1;
            return;
        case 'R':
        case 'E':
        case '.':
            if (kind == 'R') hid.QueueReport(2, {0xD7, 0x01});
            if (kind == 'E') hid.QueueReport(0, {});
            EXPECT_TRUE(link.Read(room.data(), static_cast<std::uint32_t>(room.size()), count));
            EXPECT_EQ(count, kind == 'R' ? 2u : 0u);
            return;
        case 'r':
            hid.readStatus = kHidTransferFailed;
            EXPECT_FALSE(link.Read(room.data(), static_cast<std::uint32_t>(room.size()), count));
            hid.readStatus = kHidSuccess;
            return;
        case 'C':
            link.Close();
            link.Open(0);
            ASSERT_TRUE(link.IsOpen());
            return;
        default:
            FAIL() << "unknown transfer " << kind;
        }
    }
};

class LinkFailureCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(LinkFailureCountTest, CountsFailuresUntilTheBoxProvesAlive) {
    const CountCase& c = GetParam();
    Opened o;
    for (const char* t = c.transfers; *t != '\0'; ++t) {
        SCOPED_TRACE(std::string("transfer ") + *t);
        o.Transfer(*t);
    }
    EXPECT_EQ(o.link.FailedTransfersInARow(), c.count);
    EXPECT_EQ(o.link.LastFailure(), c.last);
}

using F = Link::Failure;

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkFailureCountTest,
    ::testing::Values(
        CountCase{"NothingYet", "", 0, F::None},
        CountCase{"WholeWrites", "WWW", 0, F::None},
        CountCase{"FailedWritesInARow", "www", 3, F::Write},
        CountCase{"WriteCutShortCounts", "pp", 2, F::Write},
        CountCase{"EmptyReadsBetweenFailedWritesLeaveTheCount", "w.w.w.", 3, F::Write},
        CountCase{"EmptyReportsAreAReportThatCame", "w.wE", 0, F::None},
        CountCase{"ReadErrorsCount", "r.r.r", 3, F::Read},
        CountCase{"WritesAndReadsFailTogether", "wrw", 3, F::Write},
        CountCase{"LastFailureNamesTheRead", "wr", 2, F::Read},
        CountCase{"AReportThatCameResets", "wwR", 0, F::None},
        CountCase{"AWholeWriteResets", "rrW", 0, F::None},
        CountCase{"ResetThenCountAgain", "wwRw..", 1, F::Write},
        CountCase{"EmptyReadsAloneCountNothing", "....", 0, F::None},
        CountCase{"ReopenStartsTheCountButKeepsWhatFailed", "rrC", 0, F::Read},
        CountCase{"AfterReopenTheCountGoesOn", "rrCr.r", 2, F::Read}),
    [](const ::testing::TestParamInfo<CountCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvex
