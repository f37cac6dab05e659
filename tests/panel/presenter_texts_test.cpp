// The presenter's words built from parts: marks filled once each, kinds by
// number and name, set entries, lists an import left empty; English where
// the language file lacks a key.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/presenter/history_texts.h"
#include "app/presenter/import_texts.h"
#include "app/presenter/kind_texts.h"
#include "app/presenter/outcome_reporter.h"
#include "app/presenter/set_choice_texts.h"
#include "sim/sim_esc.h"
#include "support/temp_folder.h"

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

// A value whose mark is absent goes to the end after a space: in the last case a fills %1, b finds
// no %2 and is appended, and %3 stays because there is no third value. An empty text gets no
// leading space, and a percent sign without a number is plain text.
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

// A language file holding text, English unless chinese.
struct Texts {
    // Declared before file, so the folder exists first and outlives the LanguageFile that points
    // at it.
    test::TempFolder folder;
    LanguageFile file;
    explicit Texts(const std::string& text, bool chinese = false) {
        test::WriteBytes(folder.File("language.ini"), text);
        file.SetBaseFolder(folder.Path());
        file.SetLangFlag(chinese ? 1 : 0);
    }
};

// kindNames is split at the bars and counted from kind 1, so kind 2 takes the second name. A kind
// without a name, such as 0, 7 or 9, gets the form with the number alone.
TEST(KindText, NumberAndNameFromTheFileElseEnglish) {
    Texts none("[english]\n");
    EXPECT_EQ(KindText(none.file, 2), "kind 2 (car)");
    EXPECT_EQ(KindText(none.file, 5), "kind 5 (multirotor)");
    EXPECT_EQ(KindText(none.file, 7), "kind 7");
    EXPECT_EQ(KindText(none.file, 0), "kind 0");
    Texts chinese("[chinese]\nkindNamed=第 %1 类（%2）\nkindNumber=第 %1 类\nkindNames=空模|车模\n", true);
    EXPECT_EQ(KindText(chinese.file, 2), "第 2 类（车模）");
    EXPECT_EQ(KindText(chinese.file, 9), "第 9 类");
}

// Without a time the saved clause drops out, comma included. An entry that is not readable shows
// its name and the reason, with no kind or time.
TEST(SetChoiceText, NameKindAndTime) {
    Texts none("[english]\n");
    NamedSetEntry e{"race", "/x/race.json", "2026-12-31 06:40", 3, true};
    EXPECT_EQ(SetChoiceText(none.file, e), "race — kind 3 (car with turbo), saved 2026-12-31 06:40");
    e.time.clear();
    EXPECT_EQ(SetChoiceText(none.file, e), "race — kind 3 (car with turbo)");
    e.readable = false;
    e.kind = 0;
    EXPECT_EQ(SetChoiceText(none.file, e), "race — not a set this tool can read");
}

// Item indexes count from 0 but the text counts from 1: index 8 is shown as item 9, one more than
// a list of 8 holds, and 200 as item 201. An index of -1 means the file gives none. The closing
// sentences turn plural with the second list.
TEST(EmptiedListsText, EachListWithItsReason) {
    Texts none("[english]\n");
    EXPECT_EQ(EmptiedListsText(none.file, "/a.cfg", {}), "");
    EXPECT_EQ(EmptiedListsText(none.file, "/a.cfg", {{"Brake", 8, 8}}),
              "Loaded /a.cfg, but the file holds no item this ESC has for Brake (the file gives item 9; "
              "the list has 8): that list is left empty. Choose a value in it before you press Send Setting.");
    EXPECT_EQ(EmptiedListsText(none.file, "/a.cfg", {{"Brake", -1, 8}, {"Timing", 200, 9}}),
              "Loaded /a.cfg, but the file holds no item this ESC has for Brake (the file gives none), "
              "Timing (the file gives item 201; the list has 9): those lists are left empty. Choose a "
              "value in each before you press Send Setting.");
}

TEST(ValuesChangeText, ChangedValuesOnlyAndHowManyMore) {
    Texts none("[english]\n");
    const std::vector<std::uint8_t> from = sim::DefaultParamsFor(2);
    std::vector<std::uint8_t> to = from;
    EXPECT_EQ(ValuesChangeText(none.file, 2, from, to, 4160), "no value changed");
    to[3] ^= 1;  // the brake
    const std::string one = ValuesChangeText(none.file, 2, from, to, 4160);
    EXPECT_NE(one.find(" → "), std::string::npos) << one;
    EXPECT_EQ(one.find(';'), std::string::npos) << one;
    for (std::size_t i = 0; i < to.size(); ++i) to[i] ^= 1;
    to[3] = from[3];
    // The limit of 2 spells out two changes and sums up the rest: one semicolon parts the two, the
    // other stands before the closing count.
    const std::string many = ValuesChangeText(none.file, 2, from, to, 4160, 2);
    EXPECT_NE(many.find("; and "), std::string::npos) << many;
    EXPECT_EQ(std::count(many.begin(), many.end(), ';'), 2) << many;
    // Values that cannot be matched up give an empty text, which differs from "no value changed":
    // here no bytes at all, one byte too many, and kind 9.
    EXPECT_EQ(ValuesChangeText(none.file, 2, from, {}, 4160), "");
    EXPECT_EQ(ValuesChangeText(none.file, 2, from, std::vector<std::uint8_t>(from.size() + 1), 4160), "");
    EXPECT_EQ(ValuesChangeText(none.file, 9, from, to, 4160), "");
}

// The ESC may store other values than were sent: the row says what it holds
// after the write, and what was sent only when no read-back came.
TEST(HistoryRowChange, TheReadBackElseWhatWasSent) {
    Texts none("[english]\n");
    HistoryItem item;
    item.kind = 2;
    item.reply = sim::DefaultParamsFor(2);
    item.sent = item.reply;
    item.sent[3] ^= 1;  // the brake
    std::vector<std::uint8_t> after = item.reply;
    after[4] ^= 1;  // the drag brake
    const std::string sent = ValuesChangeText(none.file, 2, item.reply, item.sent, 4160);
    const std::string stored = ValuesChangeText(none.file, 2, item.reply, after, 4160);
    // If both texts were equal, the checks below could not tell which source HistoryRowChange had
    // used.
    ASSERT_NE(sent, stored);
    EXPECT_EQ(HistoryRowChange(none.file, item, 4160), sent);
    item.after = after;
    EXPECT_EQ(HistoryRowChange(none.file, item, 4160), stored);
    // With beforeKept false there is no earlier state to compare against, so the row stays empty
    // although a read-back is present.
    item.beforeKept = false;
    EXPECT_EQ(HistoryRowChange(none.file, item, 4160), "");
}

}  // namespace
}  // namespace quorvex
