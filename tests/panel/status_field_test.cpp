// The small status field's text from the status line's outcome: whole where
// it fits, else its short form where that fits, else nothing; never cut.
#include <gtest/gtest.h>

#include <string>

#include "app/presenter/status_field.h"

namespace quorvex {
namespace {

struct FieldCase {
    const char* outcome;
    const char* brief;
    std::size_t room;  // characters the field holds
    const char* shown;
};

class StatusFieldCases : public ::testing::TestWithParam<FieldCase> {};

TEST_P(StatusFieldCases, ShowsWhatFitsOfTheOutcome) {
    const FieldCase& c = GetParam();
    const FieldFits fits = [&c](const std::string& text) { return text.size() <= c.room; };
    EXPECT_EQ(StatusFieldText(c.outcome, c.brief, fits), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusFieldCases,
    ::testing::Values(FieldCase{"OK", "OK", 10, "OK"},
                      // The whole outcome comes before its short form.
                      FieldCase{"Sending...", "OK", 10, "Sending..."},
                      FieldCase{"The ESC's settings were read.", "OK", 10, "OK"},
                      FieldCase{"The ESC did not store 2 of the values sent.", "2 not stored", 12, "2 not stored"},
                      // A short form that does not fit either leaves the field empty.
                      FieldCase{"The ESC did not store 2 of the values sent.", "2 not stored", 11, ""},
                      FieldCase{"Not now: the settings just sent are being read back.", "", 10, ""},
                      FieldCase{"", "OK", 10, ""},
                      FieldCase{"exactly10!", "OK", 10, "exactly10!"},
                      FieldCase{"eleven char", "OK", 10, "OK"}));

TEST(StatusField, WithoutAMeasureEveryTextFits) {
    EXPECT_EQ(StatusFieldText("The ESC's settings were read.", "OK", {}), "The ESC's settings were read.");
}

}  // namespace
}  // namespace quorvex
