// The simulated ESC's memory as a caller keeps it between runs (parameters
// loaded and read back, version set), and an ESC that stores a byte other
// than the one sent.
#include <gtest/gtest.h>

#include "tests/sim/sim_wire.h"

namespace quorvex::sim::testing {
namespace {

// The bytes offered to an ESC of one kind, and whether their length fits it.
struct LoadCase {
    const char* name;
    std::uint8_t kind;
    Bytes params;
    bool accepted;
};

class SimEscLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SimEscLoad, TakesOnlyTheKindsLength) {
    const LoadCase& c = GetParam();
    EscConfig config;
    config.kind = c.kind;
    Wire wire(config);
    wire.Open();
    // Taken before the load, because a refused load must leave exactly these bytes in place.
    const Bytes before = wire.box.EscState().params;
    EXPECT_EQ(wire.box.LoadEscParams(c.params), c.accepted);
    const Bytes expected = c.accepted ? c.params : before;
    EXPECT_EQ(wire.box.EscState().params, expected);
    EXPECT_EQ(wire.Ask({0xE3}), expected);  // the ESC answers a read with what it holds
}

// Only the length decides, not the values: 0xFF and an all-zero block are taken, while eleven
// bytes are refused for kind 3, which holds fourteen.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SimEscLoad,
    ::testing::Values(
        LoadCase{"air_11", 1, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xFF}, true},
        LoadCase{"car_11", 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        LoadCase{"turbo_14", 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true},
        LoadCase{"air_bec_12", 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true},
        LoadCase{"multi_6", 5, {0, 0, 0, 0, 0x1C, 0xE0}, true},
        LoadCase{"turbo_short", 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
        LoadCase{"car_long", 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
        LoadCase{"multi_empty", 5, {}, false}),
    [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

TEST(SimEscMemory, VersionSetIsTheOneReported) {
    Wire wire;
    wire.Open();
    wire.box.SetEscVersion({2, 0, 24, 1, 7});
    // The first 2 after E2 is the kind and the second 2 is the first version byte. The version is
    // set on an open link and shows in the next reply.
    EXPECT_EQ(wire.Ask({0xE2}), (Bytes{0xE2, 2, 2, 0, 24, 1, 7}));
    EXPECT_EQ(wire.box.EscState().config.version, (std::array<std::uint8_t, 5>{2, 0, 24, 1, 7}));
}

struct ClampCase {
    const char* name;
    // Counted from the first parameter byte, not from the F2 lead: index 0 of the frame below is
    // the 9.
    std::size_t index;
    std::uint8_t max;
    Bytes stored;  // what a read gives after the car frame below
};

// A kind-2 frame: F2, eleven parameter bytes, trailer.
const Bytes kCarFrame{0xF2, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 0xD1};

class SimEscClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SimEscClamp, StoresAtMostTheLimit) {
    const ClampCase& c = GetParam();
    Wire wire;
    wire.Open();
    // The limit must be set before the frame is sent, since it acts while the bytes are stored.
    wire.box.ClampStoredByte(c.index, c.max);
    ASSERT_EQ(wire.Send(kCarFrame), kHidSuccess);
    EXPECT_EQ(wire.Ask({0xE3}), c.stored);
    ASSERT_EQ(wire.box.EscState().paramWrites.size(), 1u);
    // The record keeps the 9 even where the limit stored a 4, so a test can tell what was sent
    // from what was kept.
    EXPECT_EQ(wire.box.EscState().paramWrites[0], kCarFrame);  // received as sent
}

// Index 0 holds 9, and a limit of 4 stores 4. Index 3 holds 6, which a limit of 6 leaves alone.
// The block ends at index 10, so a limit on index 11 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Limits, SimEscClamp,
    ::testing::Values(ClampCase{"above_limit", 0, 4, {4, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1}},
                      ClampCase{"last_byte", 10, 0, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}},
                      ClampCase{"at_limit", 3, 6, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1}},
                      ClampCase{"below_limit", 9, 0xFF, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1}},
                      ClampCase{"beyond_the_block", 11, 0, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1}}),
    [](const ::testing::TestParamInfo<ClampCase>& p) { return std::string(p.param.name); });

// Byte 1 is sent as 8. The result is 5 and not 2, so the limits do not add up to the stricter one.
TEST(SimEscClampLimit, LaterLimitOfTheSameByteReplacesTheFirst) {
    Wire wire;
    wire.Open();
    wire.box.ClampStoredByte(1, 2);
    wire.box.ClampStoredByte(1, 5);
    ASSERT_EQ(wire.Send(kCarFrame), kHidSuccess);
    EXPECT_EQ(wire.Ask({0xE3}), (Bytes{9, 5, 7, 6, 5, 4, 3, 2, 1, 0, 1}));
}

}  // namespace
}  // namespace quorvex::sim::testing
