// Each link situation that needs words has them, with what to do; those
// that need none stay silent, and a library that gives no reason for a
// refused open leaves no empty brackets.
#include <gtest/gtest.h>

#include "protocol/link_words.h"

namespace quorvex {
namespace {

// Feeds hand-built link reports to LinkSituationEnglish and checks the sentence it returns, with
// no session or simulated box involved. The table test looks only for a telling fragment, so the
// rest of a sentence may be reworded without breaking it. The second test pins the wording of a
// refused open whose reason is empty.
struct Case {
    LinkReport report;
    const char* has;  // nullptr: no words
};

TEST(LinkWords, EverySituationSaysWhatIsWrongOrNothing) {
    // The two BoxFails rows differ only in their failure, so they prove that Read and Write select
    // different words.
    const Case cases[] = {
        {{LinkSituation::Unknown, {}, Link::Failure::None}, nullptr},
        {{LinkSituation::Opening, {}, Link::Failure::None}, nullptr},
        {{LinkSituation::SeekingEsc, {}, Link::Failure::None}, nullptr},
        {{LinkSituation::EscAnswers, {}, Link::Failure::None}, nullptr},
        {{LinkSituation::NoBox, {}, Link::Failure::None}, "plug the link box into a USB port"},
        {{LinkSituation::CannotOpen, "Permission denied", Link::Failure::None}, "(Permission denied)"},
        {{LinkSituation::InUse, "/dev/hidraw3: in use by x (PID 7)", Link::Failure::None},
         "in use by another program; trying again until it is free: /dev/hidraw3: in use by x (PID 7)"},
        {{LinkSituation::BoxFails, {}, Link::Failure::Read}, "reading its answer fails"},
        {{LinkSituation::BoxFails, {}, Link::Failure::Write}, "sending to it fails"},
        {{LinkSituation::NoEsc, {}, Link::Failure::None}, "powered by its battery"},
        {{LinkSituation::EscSilent, {}, Link::Failure::None}, "stopped answering"},
        {{LinkSituation::LoaderOnly, {}, Link::Failure::None}, "press ESC Update"},
    };
    for (const Case& c : cases) {
        const std::string words = LinkSituationEnglish(c.report);
        if (c.has == nullptr) {
            // The number identifies the failing row, since silent rows have no fragment to tell
            // them apart.
            EXPECT_EQ(words, "") << int(c.report.situation);
        } else {
            EXPECT_NE(words.find(c.has), std::string::npos) << words;
        }
    }
}

TEST(LinkWords, AnOpenRefusedWithoutAReasonLeavesNoBrackets) {
    const std::string words = LinkSituationEnglish({LinkSituation::CannotOpen, {}, Link::Failure::None});
    EXPECT_EQ(words.find('('), std::string::npos) << words;
    // A leftover "%1" would mean a placeholder reached the user unfilled.
    EXPECT_EQ(words.find("%1"), std::string::npos) << words;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(words.rfind("The link box is attached but may not be opened. ", 0), 0u) << words;
}

}  // namespace
}  // namespace quorvex
