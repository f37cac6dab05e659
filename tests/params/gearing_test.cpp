// The gearing calculator's arithmetic and its inputs' ranges.
#include <gtest/gtest.h>

#include "params/gearing.h"

namespace quorvex {
namespace {

// Each input starts on one of its own steps, and the first positions give the
// maximum the speed field starts from.
TEST(Gearing, InputsStartOnAStepOfTheirRange) {
    for (const GearingInput input : {GearingInput::Cells, GearingInput::Poles, GearingInput::Kv,
                                     GearingInput::Gear, GearingInput::Pinion}) {
        SCOPED_TRACE(static_cast<int>(input));
        const InputRange range = GearingInputRange(input);
        ASSERT_GT(range.step, 0);
        EXPECT_GE(range.low, 1);
        EXPECT_LE(range.low, range.initial);
        EXPECT_LE(range.initial, range.high);
        EXPECT_EQ((range.initial - range.low) % range.step, 0);
    }
    EXPECT_EQ(InitialGearingMax(), 4160);
}

// The arguments are cells, kv, pinion and gear. The largest product, 6 * 4 * 100000 * 255 =
// 612000000, fits in 32 signed bits, and the smallest quotient, 800 / 255, rounds down to 3. A
// gear of 0 must not reach the division.
TEST(Gearing, AllInputsAtTheirTopsStayInRange) {
    EXPECT_EQ(ComputeGearingMax(6, 100000, 255, 1), 612000000);
    EXPECT_EQ(ComputeGearingMax(1, 200, 1, 255), 3);
    EXPECT_EQ(ComputeGearingMax(3, 4000, 13, 0), 624000);  // gear below 1 counts as 1
}

// Leading spaces and one sign are accepted, reading stops at the first other character, and values
// out of range are held at the 32-bit limits. The lowest one is written as -2147483647 - 1 because
// 2147483648 does not fit in an int.
TEST(Gearing, DecimalTextValueReadsLeadingDigits) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {{"", 0},         {"12", 12},        {"  12", 12},       {"-7", -7},
                 {"+7", 7},       {"12ab", 12},      {"ab12", 0},        {"-", 0},
                 {"3000000000", 2147483647},        {"-3000000000", -2147483647 - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DecimalTextValue(c.text), c.value);
    }
}

}  // namespace
}  // namespace quorvex
