// The simulated box as a kernel device sees it: whole reports in and out,
// and the log that the kernel check compares with what the host sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/frames.h"
#include "protocol/firmware_image.h"
#include "sim/sim_esc.h"
#include "sim/wire_box.h"

namespace quorvex::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Runs each test once per report length L, the test parameter. Tests build whole reports by hand,
// pass them to the box and judge it by its replies and its log lines.
class WireBoxTest : public ::testing::TestWithParam<std::uint16_t> {
protected:
    // The callback writes to log through this, so log must stay declared before box: members are
    // built in that order and destroyed in reverse, which keeps log alive as long as the box can
    // call back.
    WireBoxTest() : box(clock, EscConfig{}, GetParam(), [this](const std::string& l) { log.push_back(l); }) {}

    // Lays out one data report: id 02, the data count, the data, then zeros up to L. Nothing is
    // split here, so bytes may hold at most L - 2, which is 59 for L = 61.
    Bytes Data(const Bytes& bytes) {
        Bytes report(GetParam(), 0x00);
        report[0] = 0x02;
        report[1] = static_cast<std::uint8_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), report.begin() + 2);
        return report;
    }
    bool Send(const Bytes& report) { return box.TakeOutputReport(report.data(), report.size()); }
    // The data bytes of every input report ready now, in order.
    Bytes Replies() {
        Bytes data;
        for (const Report& r : box.TakeInputReports()) {
            EXPECT_EQ(r.size(), GetParam());
            EXPECT_EQ(r[0], 0x02);
            // Byte 1 says how many bytes are data, so the filler behind them is left out.
            data.insert(data.end(), r.begin() + 2, r.begin() + 2 + r[1]);
        }
        return data;
    }
    // Matches a whole line anywhere in the log; it tells nothing about order or repeats.
    bool Logged(const std::string& line) const {
        for (const std::string& l : log) {
            if (l == line) return true;
        }
        return false;
    }

    ManualClock clock;
    std::vector<std::string> log;
    WireBox box;
};

TEST_P(WireBoxTest, ConnectReportBringsTheVersionAndDataReachTheEsc) {
    box.Plug();
    ASSERT_TRUE(box.Plugged());
    EXPECT_TRUE(Logged("plug length=" + std::to_string(GetParam())));
    Bytes connect(GetParam(), 0x00);
    // FD and the ASCII letters "CONN". This report has no id 02 and no count, so Data cannot build
    // it.
    const Bytes conn{0xFD, 0x43, 0x4F, 0x4E, 0x4E};
    std::copy(conn.begin(), conn.end(), connect.begin());
    ASSERT_TRUE(Send(connect));
    const Bytes version = Replies();
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(version[0], RSP_LINK_VERSION);
    EXPECT_TRUE(Logged("connect length=" + std::to_string(GetParam()) + " bytes=FD 43 4F 4E 4E"));

    ASSERT_TRUE(Send(Data({CMD_POLL})));
    EXPECT_EQ(Replies(), Bytes{RSP_PRESENT});
    EXPECT_TRUE(Logged("data length=" + std::to_string(GetParam()) + " id=02 count=1 bytes=E1"));
    EXPECT_TRUE(Logged("input count=1 bytes=E1"));
}

TEST_P(WireBoxTest, ParameterFramesAndUpdatesAreLoggedWithTheImageAsItsFileHeldIt) {
    box.Plug();
    Bytes frame{0xF2};
    const Bytes params = DefaultParamsFor(2);
    frame.insert(frame.end(), params.begin(), params.end());
    frame.push_back(0xD1);
    ASSERT_TRUE(Send(Data(frame)));
    EXPECT_TRUE(Logged("param-write " + HexBytes(frame.data(), frame.size())));

    Bytes imageFile;
    // Set before the transfer, because the callback fires while the steps below are being sent.
    box.OnLoaderLeft([&](const Bytes& file) { imageFile = file; });
    const Bytes image{0x10, 0x20, 0x30};
    // 00 03 stands twice: first as the length of the whole image, then as the header of its only
    // block.
    for (const Bytes& step : {Bytes{CMD_UPDATE_REQUEST}, Bytes{0x13, 0x7E}, Bytes{0x00, 0x03},
                              Bytes{0x00, 0x03}, image, Bytes{0x13, 0x81}, Bytes{0x13, 0xCF}}) {
        ASSERT_TRUE(Send(Data(step)));
        // The bytes are dropped, but the checks on report length and id inside Replies still run.
        Replies();
    }
    EXPECT_TRUE(Logged("update-request"));
    EXPECT_TRUE(Logged("loader-left image=3 announced=3 blocks=1"));
    // The file form is the received image with each byte XORed with kImageKey.
    EXPECT_EQ(imageFile, (Bytes{0x10 ^ kImageKey, 0x20 ^ kImageKey, 0x30 ^ kImageKey}));
}

TEST_P(WireBoxTest, AbandonedUpdateIsLoggedOnceWithThePartOfTheImageReceived) {
    box.Plug();
    // Announces four bytes but completes one block of two, hence image=2 announced=4 blocks=1
    // below.
    for (const Bytes& step : {Bytes{CMD_UPDATE_REQUEST}, Bytes{0x13, 0x7E}, Bytes{0x00, 0x04},
                              Bytes{0x00, 0x02}, Bytes{0x10, 0x20}}) {
        ASSERT_TRUE(Send(Data(step)));
        Replies();
    }
    EXPECT_FALSE(Logged("update-abandoned"));
    ASSERT_TRUE(Send(Data({CMD_UPDATE_ABANDON})));
    ASSERT_TRUE(Send(Data({CMD_POLL})));
    EXPECT_TRUE(Logged("update-abandoned"));
    EXPECT_TRUE(Logged("loader-left image=2 announced=4 blocks=1"));
    // Logged would also accept repeats, so the lines are counted: the poll after the abandon must
    // not add a second one.
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("update-abandoned")), 1);
}

TEST_P(WireBoxTest, ScriptedUnplugTellsTheCallerAndReplugStartsAfresh) {
    // Set before the box is plugged in, so that the very first block header triggers the unplug.
    box.Box().UnplugAfterBlocks(0);
    box.Plug();
    // Stops after the image length, which makes the next 00 03 a block header.
    for (const Bytes& step : {Bytes{CMD_UPDATE_REQUEST}, Bytes{0x13, 0x7E}, Bytes{0x00, 0x03}}) {
        ASSERT_TRUE(Send(Data(step)));
        Replies();
    }
    EXPECT_FALSE(Send(Data({0x00, 0x03}))) << "the box pulls itself out as the first block goes";
    EXPECT_FALSE(box.Plugged());
    EXPECT_TRUE(Logged("unplug scripted"));
    EXPECT_TRUE(box.TakeInputReports().empty());
    // False marks only the report during which the box pulled itself out; later ones return true
    // although they go nowhere.
    EXPECT_TRUE(Send(Data({CMD_POLL}))) << "reports to a pulled box are dropped";

    box.Plug();
    ASSERT_TRUE(box.Plugged());
    // The interrupted update may have left the ESC in its loader, so it is abandoned before the
    // poll.
    ASSERT_TRUE(Send(Data({CMD_UPDATE_ABANDON})));
    ASSERT_TRUE(Send(Data({CMD_POLL})));
    const Bytes reply = Replies();
    ASSERT_FALSE(reply.empty());
    // The replies to both reports are read together, so only the last byte is sure to belong to
    // the poll.
    EXPECT_EQ(reply.back(), RSP_PRESENT);
}

// L = 65 is the box's usual length; 61 leaves no filler after 59 data bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, WireBoxTest, ::testing::Values(65, 61, 129));

}  // namespace
}  // namespace quorvex::sim
