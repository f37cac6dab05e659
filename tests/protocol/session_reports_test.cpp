// What the session reports for showing, without any window: the status line,
// the versions, the reply and the lists emptied for a write, the progress of
// an update and the language in force.  With no presenter subscribed the
// panel keeps its first state: the core writes no control itself.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/frames.h"
#include "files/param_file.h"
#include "panel/control_ids.h"
#include "panel/param_file_panel.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Shown final : SessionEvents {
    std::vector<std::string> status;
    std::vector<std::string> log;
    std::vector<std::pair<int, int>> progress;
    std::vector<int> languages;
    ParamSet lastSet;
    void StatusChanged(const std::string& text) override { status.push_back(text); }
    void LinkVersionRead(const std::string& text) override { log.push_back("link " + text); }
    void EscVersionRead(const std::string& text) override { log.push_back("esc " + text); }
    void ParamReplyRead(const ParamReply& read) override {
        const PanelShape& shape = read.shape;
        log.push_back((read.sameSet ? "same " : "shown ") + std::to_string(shape.kind) + "/" +
                      std::to_string(read.set.reply.size()) + "/" + std::to_string(read.set.gearingMax) +
                      (shape.escConnected ? " connected" : ""));
        lastSet = read.set;
    }
    void ParamListsEmptied(std::uint8_t kind) override { log.push_back("emptied " + std::to_string(kind)); }
    void ParamSetSent(const ParamSet& set) override { log.push_back("sent " + std::to_string(set.kind)); }
    void ProgressShown(std::int32_t sent, std::int32_t total) override { progress.emplace_back(sent, total); }
    void ProgressHidden() override { progress.emplace_back(-1, -1); }
    void LanguageChanged(std::uint8_t flag, const PanelShape&) override { languages.push_back(flag); }
};

// A harness whose session reports to shown only.
void WithoutPresenter(SessionHarness& h, Shown& shown) {
    h.session.Unsubscribe(h.presenter);
    h.session.SetEvents(&shown);
}

TEST(SessionReports, AReadAndAWriteAreReportedAsValuesAndNoControlIsWritten) {
    SessionHarness h(EscWithKind(ESC_CAR));
    Shown shown;
    WithoutPresenter(h, shown);
    ASSERT_TRUE(h.Connect());
    EXPECT_EQ(shown.log, (std::vector<std::string>{"link V2.01_ 5039", "esc V1.05_120309",
                                                   "shown 2/11/4160 connected"}));
    EXPECT_EQ(shown.status, (std::vector<std::string>{h.Text("okey")}));
    // The set read carries the versions the engine keeps, not a panel's.
    EXPECT_EQ(shown.lastSet.linkVersion, "V2.01_ 5039");
    EXPECT_EQ(shown.lastSet.escVersion, "V1.05_120309");
    EXPECT_EQ(h.session.EscVersion(), "V1.05_120309");

    shown.log.clear();
    shown.status.clear();
    ParamSet set = shown.lastSet;
    SetParamValue(set.values[0], set.values[0].index == 0 ? 1 : 0);
    ASSERT_EQ(h.session.SendParamSet(set), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1 && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(shown.log, (std::vector<std::string>{"sent 2", "emptied 2", "shown 2/11/4160 connected"}));
    EXPECT_EQ(shown.status, (std::vector<std::string>{h.Text("sending"), h.Text("okey"), h.Text("okey")}));

    // Nothing reached the panel: no text, no list filled, the template's captions.
    for (int id : {ids::kStatusField, ids::kEscVersionField, ids::kLinkVersionField, ids::kPercentLabel}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(h.view.TextsOf(id).empty());
    }
    EXPECT_EQ(h.panel.ListCount(ids::kMotorTimingList), 0);
    EXPECT_EQ(h.panel.FontFlag(), -1);
}

TEST(SessionReports, UpdateProgressIsReportedInBytesAndHiddenAtTheEnd) {
    SessionHarness h;
    Shown shown;
    WithoutPresenter(h, shown);
    ASSERT_TRUE(h.Connect());
    shown.status.clear();
    ASSERT_EQ(h.session.BeginFirmwareUpdateImage(Bytes(1025, 0x5A)), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(shown.progress, (std::vector<std::pair<int, int>>{{0, 1025}, {512, 1025}, {1025, 1025}, {-1, -1}}));
    ASSERT_FALSE(shown.status.empty());
    EXPECT_EQ(shown.status.front(), h.Text("plswait"));
    EXPECT_TRUE(h.view.FillsOf(ids::kProgressBar).empty());
}

// The language in force is the session's own: a check mark put on the menu
// by anything else neither blocks a switch nor makes one.
TEST(SessionReports, TheLanguageInForceIsTheSessionsNotTheMenus) {
    SessionHarness h;
    h.Start();
    EXPECT_EQ(h.panel.IsMenuChecked(ids::kCmdEnglish), true);
    Shown shown;
    h.session.SetEvents(&shown);
    h.panel.SetMenuChecked(ids::kCmdChinese, true);  // a stale mark
    h.panel.SetMenuChecked(ids::kCmdEnglish, false);
    h.session.ChooseLanguage(0);  // English is in force: nothing
    h.session.ChooseLanguage(1);
    h.session.ChooseLanguage(1);  // already in force
    h.session.ChooseLanguage(2);  // no such language
    h.session.ChooseLanguage(0);
    EXPECT_EQ(shown.languages, (std::vector<int>{1, 0}));
    EXPECT_TRUE(h.panel.IsMenuChecked(ids::kCmdEnglish));
    EXPECT_FALSE(h.panel.IsMenuChecked(ids::kCmdChinese));
}

// The command line exports the set it read; the window the panel showing it.
TEST(SessionReports, TheSetReadGivesTheParameterFileThePanelGives) {
    for (std::uint8_t kind = 1; kind <= 5; ++kind) {
        SCOPED_TRACE(static_cast<int>(kind));
        SessionHarness h(EscWithKind(kind));
        Shown shown;
        h.session.SetEvents(&shown);
        ASSERT_TRUE(h.Connect());
        EXPECT_EQ(ParamFileOf(shown.lastSet), CollectParamFile(h.panel));
    }
}

}  // namespace
}  // namespace quorvex::test
