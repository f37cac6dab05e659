// The one event of an accepted parameter reply: raised exactly once for
// each reply, its set decoded in the texts the window's panel shows, its
// flags telling the engine's read after a silence and, of those, the one
// that found the set the panel was read from.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "panel/control_ids.h"
#include "panel/param_set_panel.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

constexpr std::size_t kBrakeByte = 3;  // the brake force in a car ESC's reply
constexpr std::size_t kBrakeValue = 3;  // its place among the car's values

struct Reads final : SessionEvents {
    std::vector<ParamReply> all;
    void ParamReplyRead(const ParamReply& read) override { all.push_back(read); }
};

// The set word for word as the panel shows it: labels, items, positions, texts.
void ExpectShownOnPanel(const SessionHarness& h, const ParamSet& set) {
    const ParamSet shown = ReadParamSet(h.panel, set.kind, set.reply, set.gearingMax);
    ASSERT_EQ(set.values.size(), shown.values.size());
    for (std::size_t i = 0; i < set.values.size(); ++i) {
        SCOPED_TRACE(set.values[i].key);
        EXPECT_EQ(set.values[i].label, shown.values[i].label);
        EXPECT_EQ(set.values[i].items, shown.values[i].items);
        EXPECT_EQ(set.values[i].index, shown.values[i].index);
        EXPECT_EQ(set.values[i].text, shown.values[i].text);
    }
}

// The harness's language file with the English brake items renamed.
void RenameBrakeItems(const SessionHarness& h) {
    const std::string path = h.TempPath("language.ini");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string ini = text.str();
    const std::string items = "brakeitems=12.5%|25%|37.5%|50%|62.5%|75%|87.5%|100%";
    const std::size_t at = ini.find(items);  // the first is the English section's
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, items.size(), "brakeitems=B1|B2|B3|B4|B5|B6|B7|B8");
    in.close();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << ini;
}

// A change on the panel that was not sent (the ESC holds 4).
void ChangeBrakeUnsent(SessionHarness& h) { h.panel.ListSelect(ids::kBrakeList, 2); }

struct ReadCase {
    const char* name;
    // After the connection; starts what leads to the next read.
    std::function<void(SessionHarness&)> start;
    bool afterSilence;
    bool sameSet;
    std::uint8_t langFlag;  // the language in force for the read (1: Chinese)
    int brake;              // the brake position the set holds
};

class ParamReplyEvent : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ParamReplyEvent, OneEventPerReplyWithItsSetAndFlags) {
    const ReadCase& c = GetParam();
    SessionHarness h(EscWithKind(ESC_CAR));
    Reads reads;
    h.session.Subscribe(reads);
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(reads.all.size(), 1u);
    const ParamSet first = reads.all[0].set;

    c.start(h);
    ASSERT_TRUE(h.RunUntil([&] {
        return reads.all.size() > 1 && h.State().paramsLoaded && h.Step() == ExchangeStep::Polling;
    }));
    EXPECT_EQ(h.RunExchangeTicks(40), 40);
    ASSERT_EQ(reads.all.size(), 2u);  // one event for the one reply
    h.session.Unsubscribe(reads);

    const ParamReply& read = reads.all[1];
    EXPECT_EQ(read.afterSilence, c.afterSilence);
    EXPECT_EQ(read.sameSet, c.sameSet);
    EXPECT_EQ(read.shape, ShapeOf(h.State()));
    EXPECT_EQ(read.set.kind, ESC_CAR);
    EXPECT_EQ(read.set.reply, h.box.EscState().params);
    EXPECT_EQ(read.set.reply, h.session.LastParamReply());
    EXPECT_EQ(read.set.gearingMax, h.session.GearingMax());
    EXPECT_EQ(read.set.escVersion, h.session.EscVersion());
    EXPECT_EQ(read.set.values[kBrakeValue].index, c.brake);
    EXPECT_EQ(h.session.Texts().LangFlag(), c.langFlag);
    // The set is decoded in the texts the window shows.
    if (c.sameSet) {
        EXPECT_EQ(h.panel.ListSelection(ids::kBrakeList), 2);  // the unsent change stays
        EXPECT_EQ(read.set.values[kBrakeValue].text, first.values[kBrakeValue].text);
    } else {
        ExpectShownOnPanel(h, read.set);
    }
    // Chinese names the captions otherwise; the same language the same.
    bool otherLabel = false;
    for (std::size_t i = 0; i < read.set.values.size(); ++i)
        otherLabel |= read.set.values[i].label != first.values[i].label;
    EXPECT_EQ(otherLabel, c.langFlag == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ParamReplyEvent,
    ::testing::Values(
        ReadCase{"ReadSetting",
                 [](SessionHarness& h) {
                     ChangeBrakeUnsent(h);
                     h.session.ReadSetting();
                 },
                 false, false, 0, 4},
        ReadCase{"LanguageSwitch", [](SessionHarness& h) { h.session.ChooseLanguage(1); }, false, false, 1,
                 4},
        // The file changed after the command read it: the reply's texts are
        // read afresh and the set is decoded in them.
        ReadCase{"FileChangedBeforeTheReply",
                 [](SessionHarness& h) {
                     ChangeBrakeUnsent(h);
                     h.session.ReadSetting();
                     RenameBrakeItems(h);
                 },
                 false, false, 0, 4},
        ReadCase{"SameEscAfterASilence",
                 [](SessionHarness& h) {
                     ChangeBrakeUnsent(h);
                     h.box.SilentForPolls(5);
                 },
                 true, true, 0, 4},
        ReadCase{"OtherSetAfterASilence",
                 [](SessionHarness& h) {
                     ChangeBrakeUnsent(h);
                     std::vector<std::uint8_t> params = h.box.EscState().params;
                     params[kBrakeByte] = 6;
                     h.box.SwapEscAfterSilence(5, EscWithKind(ESC_CAR), params);
                 },
                 true, false, 0, 6},
        ReadCase{"AfterTheEscWasGone",
                 [](SessionHarness& h) {
                     ChangeBrakeUnsent(h);
                     h.box.SilentForPolls(60);
                 },
                 true, true, 0, 4}),
    [](const ::testing::TestParamInfo<ReadCase>& i) { return i.param.name; });

// The renamed items reach both the set and the panel.
TEST(ParamReplyEvent, TextsReadAfreshForTheReplyReachTheSet) {
    SessionHarness h(EscWithKind(ESC_CAR));
    Reads reads;
    h.session.Subscribe(reads);
    ASSERT_TRUE(h.Connect());
    h.session.ReadSetting();
    RenameBrakeItems(h);
    ASSERT_TRUE(h.RunUntil([&] { return reads.all.size() == 2 && h.Step() == ExchangeStep::Polling; }));
    h.session.Unsubscribe(reads);
    EXPECT_EQ(reads.all[1].set.values[kBrakeValue].text, "B5");
    EXPECT_EQ(h.panel.ListItem(ids::kBrakeList, 4), "B5");
}

}  // namespace
}  // namespace quorvex::test
