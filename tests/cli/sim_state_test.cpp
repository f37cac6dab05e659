// The simulator state document: what SimStateText writes, ParseSimState
// takes back unchanged, for every kind.
#include <gtest/gtest.h>

#include "cli/sim_state.h"
#include "sim/sim_esc.h"

namespace quorvex::cli {
namespace {

TEST(SimStateDocument, RoundTripsEveryKind) {
    for (int k : {1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(k);
        const auto kind = static_cast<std::uint8_t>(k);
        for (bool withVersion : {true, false}) {
            SimEscMemory memory;
            memory.params = sim::DefaultParamsFor(kind);
            memory.params.back() = 0xFF;  // a byte's whole range survives
            if (withVersion) memory.version = std::array<std::uint8_t, 5>{0, 255, 24, 1, 7};
            SimEscMemory back;
            std::string error;
            ASSERT_TRUE(ParseSimState(SimStateText(kind, memory), kind, back, error)) << error;
            EXPECT_EQ(back.params, memory.params);
            EXPECT_EQ(back.version, memory.version);
        }
    }
}

TEST(SimStateDocument, RefusedDocumentLeavesTheMemoryAlone) {
    SimEscMemory memory;
    memory.params = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(ParseSimState(SimStateText(2, {sim::DefaultParamsFor(2), std::nullopt}), 3, memory,
                               error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(memory.params, (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace quorvex::cli
