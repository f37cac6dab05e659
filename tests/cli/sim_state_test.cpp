// The simulator state document: what SimStateText writes, ParseSimState
// takes back unchanged, for every kind.
#include <gtest/gtest.h>

#include <string>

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

// Crashed fuzz/sim_state.cpp: an "esc_kind" nested as deep as a state file of
// at most 64 KiB allows was printed whole into the refusal, and the printing,
// one call per level, overflowed the stack.
TEST(SimStateDocument, DeeplyNestedKindIsRefusedByItsType) {
    constexpr std::size_t kDepth = 32000;
    const std::string text = R"({"format":"quorvex-sim-state","version":1,"esc_kind":)" +
                             std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    SimEscMemory memory;
    std::string error;
    EXPECT_FALSE(ParseSimState(text, 2, memory, error));
    EXPECT_NE(error.find("kind (an array)"), std::string::npos) << error;
}

TEST(SimStateDocument, ScalarKindIsQuotedInTheRefusal) {
    SimEscMemory memory;
    std::string error;
    EXPECT_FALSE(ParseSimState(R"({"format":"quorvex-sim-state","version":1,"esc_kind":"two"})", 2,
                               memory, error));
    EXPECT_NE(error.find(R"(kind "two")"), std::string::npos) << error;
}

}  // namespace
}  // namespace quorvex::cli
