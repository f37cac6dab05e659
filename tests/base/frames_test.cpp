// Frames, reply texts and the acknowledgement rule, on their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/frames.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// For kinds 1 to 5 the frame is two bytes longer than the reply, as 11 and 13 for kind 1. An
// unknown kind gives 0 for both, not 2 for the frame, so 0 can be told from a real length.
TEST(Frames, LengthsByKind) {
    struct Case {
        std::uint8_t kind;
        std::uint32_t reply, frame;
    };
    const Case cases[] = {{0, 0, 0},   {1, 11, 13}, {2, 11, 13}, {3, 14, 16},
                          {4, 12, 14}, {5, 6, 8},   {6, 0, 0},   {255, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        EXPECT_EQ(ParamReplyLengthFor(c.kind), c.reply);
        EXPECT_EQ(ParamFrameLengthFor(c.kind), c.frame);
    }
}

TEST(Frames, CommandsAndWordsOverwriteTheStartOfTheBuffer) {
    FrameBuffer frame;
    // Index 2 lies just past the longest frame set below, so the marker shows that setting a short
    // frame writes no further than its own length.
    frame.bytes[2] = 0x55;  // the rest of the buffer keeps the last frame's bytes
    frame.SetCommand(CMD_POLL);
    EXPECT_EQ(frame.length, 1);
    EXPECT_EQ(frame.bytes[0], 0xE1);
    frame.SetCommand(CMD_IMAGE_CLOSE);
    EXPECT_EQ(frame.length, 2);
    EXPECT_EQ(Bytes(frame.bytes.begin(), frame.bytes.begin() + 2), (Bytes{0x13, 0xCF}));
    // A word goes in high byte first: 1025 is 0x0401 and becomes 04 01.
    frame.SetWord(1025);
    EXPECT_EQ(Bytes(frame.bytes.begin(), frame.bytes.begin() + 2), (Bytes{0x04, 0x01}));
    frame.SetWord(65535);
    EXPECT_EQ(Bytes(frame.bytes.begin(), frame.bytes.begin() + 2), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(frame.length, 2);
    EXPECT_EQ(frame.bytes[2], 0x55);
}

TEST(Frames, EscVersionText) {
    struct Case {
        Bytes reply;
        const char* text;
    };
    // The first two bytes do not appear in the text. The third is printed as it is and the rest
    // are padded to two digits, so 1, 5, 12, 3, 9 gives V1.05_120309. Padding is a minimum width:
    // 255 keeps its three digits.
    const Case cases[] = {
        {{0xAA, 2, 1, 5, 12, 3, 9}, "V1.05_120309"},
        {{0, 0, 0, 0, 0, 0, 0}, "V0.00_000000"},
        {{0, 0, 255, 255, 255, 255, 255}, "V255.255_255255255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EscVersionText(c.reply.data()), c.text);
    }
}

TEST(Frames, LinkVersionTextPadsTheThirdFieldWithASpace) {
    struct Case {
        Bytes reply;
        const char* text;
    };
    // Bytes 2 and 4 are not used; missing bytes read as 0.
    const Case cases[] = {
        {{0xD7, 2, 0x77, 1, 0x77, 5, 3, 9}, "V2.01_ 5039"},
        {{0xD7, 1, 0, 2, 0, 12, 34, 5}, "V1.02_12345"},
        {{0xD7, 1, 0, 2, 0, 12, 3, 123}, "V1.02_1203123"},
        {{0xD7}, "V0.00_ 0000"},
        {{0xD7, 3, 0, 4}, "V3.04_ 0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The length goes along so that a short reply is filled up with zeros instead of being
        // read past its end.
        EXPECT_EQ(LinkVersionText(c.reply.data(), static_cast<std::uint32_t>(c.reply.size())),
                  c.text);
    }
}

TEST(AckBuffer, RecognitionRule) {
    struct Case {
        const char* name;
        std::vector<Bytes> ticks;  // the replies of consecutive ticks
        std::vector<bool> ackAfter;
    };
    // An ack is exactly two bytes since the last Empty(), 6F then 6B, with at most two taken from
    // one tick. So 6F, 6B, 6F in one tick still counts, while 6F followed by 6B, 6F makes three
    // and does not.
    const Case cases[] = {
        {"both letters in one tick", {{0x6F, 0x6B}}, {true}},
        {"one letter per tick", {{0x6F}, {0x6B}}, {false, true}},
        {"third byte of the tick ignored", {{0x6F, 0x6B, 0x6F}}, {true}},
        {"two bytes after a single one", {{0x6F}, {0x6B, 0x6F}}, {false, false}},
        {"stray first byte spoils", {{0x00}, {0x6F, 0x6B}}, {false, false}},
        {"wrong order", {{0x6B, 0x6F}}, {false}},
        {"empty ticks take nothing", {{}, {0x6F}, {}, {0x6B}}, {false, false, false, true}},
        {"a recognised ack is spoiled by more bytes", {{0x6F, 0x6B}, {0x6F}}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AckBuffer ack;
        ack.Empty();
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            ack.Take(c.ticks[i].data(), static_cast<std::uint32_t>(c.ticks[i].size()));
            EXPECT_EQ(ack.IsAck(), c.ackAfter[i]) << "tick " << i;
        }
    }
}

// Empty() has to clear both the count and the stored bytes; with the old count kept, the two
// letters at the end would come too late to be recognised.
TEST(AckBuffer, EmptyingStartsAfresh) {
    AckBuffer ack;
    const Bytes stray{0x01, 0x02, 0x03};
    for (int i = 0; i < 300; ++i) ack.Take(stray.data(), 2);  // the count never wraps to 2
    EXPECT_FALSE(ack.IsAck());
    ack.Empty();
    EXPECT_EQ(ack.taken, 0u);
    EXPECT_EQ(ack.bytes[0], 0);
    EXPECT_EQ(ack.bytes[1], 0);
    const Bytes ok{0x6F, 0x6B};
    ack.Take(ok.data(), 2);
    EXPECT_TRUE(ack.IsAck());
}

}  // namespace
}  // namespace quorvex::test
