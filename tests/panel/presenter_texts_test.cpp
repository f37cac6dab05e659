// The presenter's words built from parts: marks filled once each.
#include <gtest/gtest.h>

#include "app/presenter/outcome_reporter.h"

namespace quorvex {
namespace {

struct FillCase {
    const char* text;
    std::vector<std::string> values;
    const char* expected;
};

class FillTextCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTextCases, FillsEachMarkOnce) {
    EXPECT_EQ(FillText(GetParam().text, GetParam().values), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTextCases,
    ::testing::Values(FillCase{"Loaded %1: %2 values", {"a.cfg", "3"}, "Loaded a.cfg: 3 values"},
                      FillCase{"%2 before %1", {"x", "y"}, "y before x"},
                      // A value holding a mark stays as it is.
                      FillCase{"Loaded %1: %2 values", {"/tmp/%2%1.cfg", "3"}, "Loaded /tmp/%2%1.cfg: 3 values"},
                      FillCase{"Done", {"/a"}, "Done /a"},
                      FillCase{"", {"/a"}, "/a"},
                      FillCase{"100% of %1", {"it"}, "100% of it"},
                      FillCase{"%3 %1", {"a", "b"}, "%3 a b"}));

}  // namespace
}  // namespace quorvex
