// The simulated ESC's firmware loader: the handshake bytes, blocks split over
// reports, the acknowledgements, silence after some blocks and abandoning.
#include <gtest/gtest.h>

#include "tests/sim/sim_wire.h"

namespace quorvex::sim::testing {
namespace {

// The ASCII letters "ok", the loader's reply to 13 7E, to a completed block and to 13 81.
const Bytes kOk{0x6F, 0x6B};

// Byte i is (7i + 3) mod 256, so 3, 10, 17 and on. As 7 is odd, all 256 values occur before the
// pattern repeats, so the data also holds bytes such as D4 and E1, which are commands outside a
// block.
Bytes Image(std::size_t length) {
    Bytes image(length);
    for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

// Runs the transfer up to the end of the blocks; returns the replies to each block.
std::vector<Bytes> SendImage(Wire& wire, const Bytes& image) {
    EXPECT_EQ(wire.Ask({0xE4}), Bytes{0xE4});
    EXPECT_EQ(wire.Ask({0x13, 0x7E}), kOk);
    // The image length travels as two bytes, high byte first: 1025 goes as 04 01, and 65535 is the
    // largest that fits. The loader takes it silently.
    EXPECT_TRUE(wire.Ask({static_cast<std::uint8_t>(image.size() >> 8),
                          static_cast<std::uint8_t>(image.size() & 0xFF)}).empty());
    std::vector<Bytes> acks;
    for (std::size_t at = 0; at < image.size(); at += 512) {
        // The last block carries what is left: 513 bytes go as blocks of 512 and 1.
        const std::size_t n = std::min<std::size_t>(512, image.size() - at);
        // A block header gets no reply of its own; the acknowledgement comes after the block's
        // data.
        EXPECT_TRUE(wire.Ask({static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n & 0xFF)}).empty());
        // Kept without a check, so an entry is empty where the ESC stayed silent and each test
        // decides what it expects.
        acks.push_back(wire.Ask(Bytes(image.begin() + static_cast<std::ptrdiff_t>(at),
                                      image.begin() + static_cast<std::ptrdiff_t>(at + n))));
    }
    return acks;
}

// The lengths cover a last block of one byte (513, 1025), whole blocks only (1024) and the 16-bit
// limit (65535, which makes 128 blocks, the last of 511 bytes).
TEST(SimUpdate, WholeTransferIsAcknowledgedAndTheEscComesBackWithItsNewVersion) {
    for (std::size_t length : {513u, 1024u, 1025u, 65535u}) {
        SCOPED_TRACE(length);
        Wire wire;
        wire.Open();
        const Bytes image = Image(length);
        const std::size_t reportsBefore = wire.box.OutputReports().size();
        const std::vector<Bytes> acks = SendImage(wire, image);
        for (const Bytes& ack : acks) EXPECT_EQ(ack, kOk);
        if (length >= 1024) {
            // E4, 13 7E, the length, then per full block a header report and 9 data reports.
            EXPECT_EQ(wire.box.OutputReports()[reportsBefore + 4][1], 59);
            // Offsets 0 to 2 are the handshake and the length, 3 is the block header and 4 to 12
            // are the data. Eight reports of 59 bytes carry 472, which leaves 40 of the 512 for
            // the ninth. Byte 1 of a report is its data count.
            EXPECT_EQ(wire.box.OutputReports()[reportsBefore + 12][1], 40);
        }
        EXPECT_EQ(wire.Ask({0x13, 0x81}), kOk);
        EXPECT_TRUE(wire.Ask({0x13, 0xCF}).empty());

        const SimLinkBox::Esc& esc = wire.box.EscState();
        EXPECT_TRUE(esc.updated);
        EXPECT_FALSE(esc.inLoader);
        EXPECT_EQ(esc.announcedImageLength, length);
        EXPECT_EQ(esc.image, image);
        // Adding 511 rounds the division up: 1025 bytes give 1536 / 512 = 3 blocks.
        EXPECT_EQ(esc.blocksAcked, static_cast<int>((length + 511) / 512));
        EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
        EXPECT_EQ(wire.Ask({0xE2}), (Bytes{0xE2, 2, 1, 6, 12, 3, 9}));
    }
}

TEST(SimUpdate, AbandonInTheMiddleReturnsToNormalWork) {
    Wire wire;
    wire.Open();
    ASSERT_EQ(wire.Ask({0xE4}), Bytes{0xE4});
    ASSERT_EQ(wire.Ask({0x13, 0x7E}), kOk);
    ASSERT_TRUE(wire.Ask({0x04, 0x01}).empty());
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xFD});  // the loader answers polls with FD
    // Only the image length has gone out, so D4 arrives where a block header could stand and still
    // ends the loader.
    ASSERT_TRUE(wire.Ask({0xD4}).empty());
    EXPECT_TRUE(wire.box.EscState().abandoned);
    EXPECT_FALSE(wire.box.EscState().updated);
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
}

TEST(SimUpdate, SilentAfterBlocksStopsAcknowledgingUntilAbandoned) {
    Wire wire;
    wire.Open();
    wire.box.SilentAfterBlocks(3);
    const std::vector<Bytes> acks = SendImage(wire, Image(5 * 512));
    ASSERT_EQ(acks.size(), 5u);
    EXPECT_EQ(acks[2], kOk);
    EXPECT_TRUE(acks[3].empty());
    EXPECT_TRUE(acks[4].empty());
    EXPECT_TRUE(wire.Ask({0x13, 0x81}).empty());
    // The count stays at 3 although five blocks were sent, because it counts acknowledgements, not
    // received blocks.
    EXPECT_EQ(wire.box.EscState().blocksAcked, 3);

    ASSERT_TRUE(wire.Ask({0xD4}).empty());
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
    // The fault lasted one update: the next one is acknowledged throughout.
    for (const Bytes& ack : SendImage(wire, Image(1100))) EXPECT_EQ(ack, kOk);
}

TEST(SimUpdate, HeadersAboveOneBlockAreNotTakenAsBlocks) {
    Wire wire;
    wire.Open();
    ASSERT_EQ(wire.Ask({0xE4}), Bytes{0xE4});
    ASSERT_EQ(wire.Ask({0x13, 0x7E}), kOk);
    ASSERT_TRUE(wire.Ask({0x03, 0x00}).empty());
    EXPECT_TRUE(wire.Ask({0x02, 0x01}).empty());  // 513: one more than a block
    // As many bytes as the announced 03 00 = 768. Had the 513-byte header been accepted, some of
    // them would have ended up in the image.
    ASSERT_TRUE(wire.Ask(Bytes(768, 0x00)).empty());
    EXPECT_TRUE(wire.box.EscState().image.empty());
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xFD});
}

TEST(SimUpdate, UnplugMidUpdateLeavesAnUpdateOnlyEsc) {
    Wire wire;
    wire.Open();
    ASSERT_EQ(wire.Ask({0xE4}), Bytes{0xE4});
    ASSERT_EQ(wire.Ask({0x13, 0x7E}), kOk);
    ASSERT_EQ(wire.Send({0x00, 0x10, 1, 2, 3}), kHidSuccess);  // half a block
    wire.box.Unplug();
    wire.box.Replug();
    wire.Open();
    // FD, not E1: the loader state outlives the unplug and the newly opened link.
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xFD});
}

TEST(SimUpdate, GarbageInEveryStateNeverBreaksTheEsc) {
    Wire wire;
    wire.Open();
    // The fixed seed makes every run send the same bytes, so a failure can be repeated.
    std::uint32_t seed = 12345;
    Bytes garbage(200000);
    for (std::uint8_t& b : garbage) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, since the low bits of such a generator repeat after very few steps.
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    ASSERT_EQ(wire.Send(garbage), kHidSuccess);
    wire.Read(kSimMaxReportRequest);
    // After a pause any frame in progress is forgotten; an abandon leaves any loader.
    wire.clock.Advance(1000);
    ASSERT_EQ(wire.Send({0xD4}), kHidSuccess);
    // Clears replies still waiting; otherwise they would stand in front of the E1 that the last
    // check compares. What D4 itself brings back is left unchecked.
    wire.Read(kSimMaxReportRequest);
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
}

}  // namespace
}  // namespace quorvex::sim::testing
