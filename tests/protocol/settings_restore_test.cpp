// Settings through a firmware update whose new firmware starts from the
// kind's defaults: the settings saved before are offered back once, written
// as the ESC stored them and checked against the read-back.
#include <gtest/gtest.h>

#include "params/control_ids.h"
#include "base/frames.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

sim::EscConfig ResettingEsc(std::uint8_t kindAfter = 0) {
    sim::EscConfig esc = EscWithKind(ESC_CAR);
    esc.updateResetsParams = true;
    esc.kindAfterUpdate = kindAfter;
    return esc;
}

// Connects, stores brake force 2 on the ESC, then updates it and waits until
// the new firmware's parameters have been read.
std::vector<std::uint8_t> UpdateWithChangedSettings(SessionHarness& h) {
    EXPECT_TRUE(h.Connect());
    h.panel.ListSelect(ids::kBrakeList, 2);
    EXPECT_EQ(h.session.SendSetting(), CommandResult::Started);
    EXPECT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
    const std::vector<std::uint8_t> before = h.box.EscState().params;
    std::vector<std::uint8_t> image(1500, 0x11);
    EXPECT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("image.hgm", image)), CommandResult::Started);
    EXPECT_TRUE(h.RunUntil([&] { return h.box.EscState().updated; }, 20000));
    return before;
}

TEST(SettingsRestore, YesWritesTheSavedSettingsBackAndChecksThem) {
    SessionHarness h(ResettingEsc());
    h.host.SetAnswer(Question::RestoreSettings, true);
    const std::vector<std::uint8_t> before = UpdateWithChangedSettings(h);
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.session.LastWriteCheck().serial == 2 && h.Step() == ExchangeStep::Polling; }));
    ASSERT_EQ(h.host.questions.size(), 1u);
    EXPECT_EQ(h.host.questions[0].question, Question::RestoreSettings);
    EXPECT_FALSE(h.host.questions[0].exchangeTimerRunning);
    EXPECT_NE(h.host.questions[0].text.find(h.session.LastBackupPath()), std::string::npos);
    EXPECT_EQ(h.box.EscState().params, before);
    const WriteCheck& check = h.session.LastWriteCheck();
    EXPECT_TRUE(check.restore);
    EXPECT_TRUE(check.Differing().empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("restoreDone"));
    EXPECT_EQ(h.panel.ListSelection(ids::kBrakeList), 2);
    EXPECT_TRUE(h.host.messages.empty());
    // Offered once: later reads do not ask again.
    h.session.ReadSetting();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.host.questions.size(), 1u);
}

TEST(SettingsRestore, NoLeavesTheNewFirmwaresSettings) {
    SessionHarness h(ResettingEsc());
    UpdateWithChangedSettings(h);
    ASSERT_TRUE(h.RunUntil([&] { return !h.host.questions.empty(); }));
    EXPECT_EQ(h.RunExchangeTicks(60), 60);
    EXPECT_EQ(h.box.EscState().params[3], 4);  // the kind's default
    EXPECT_EQ(h.session.LastWriteCheck().serial, 1);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
}

TEST(SettingsRestore, StoredDifferentlyIsReported) {
    SessionHarness h(ResettingEsc());
    h.host.SetAnswer(Question::RestoreSettings, true);
    UpdateWithChangedSettings(h);
    h.box.ClampStoredByte(3, 1);  // the new firmware keeps brake force at most 1
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 2; }));
    EXPECT_EQ(h.session.LastWriteCheck().Differing(), std::vector<int>{3});
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text.rfind(h.Text("restoreMismatch"), 0), 0u);
    EXPECT_FALSE(h.host.messages[0].exchangeTimerRunning);
    EXPECT_TRUE(h.timers.IsRunning(TIMER_EXCHANGE));
}

TEST(SettingsRestore, AnotherKindOnlyShowsWhereTheyAre) {
    SessionHarness h(ResettingEsc(ESC_CAR_TURBO));
    h.host.SetAnswer(Question::RestoreSettings, true);
    UpdateWithChangedSettings(h);
    ASSERT_TRUE(h.RunUntil([&] { return !h.host.messages.empty(); }));
    EXPECT_TRUE(h.host.questions.empty());
    EXPECT_EQ(h.host.messages[0].text, h.Text("backupKept") + "\n" + h.session.LastBackupPath());
    EXPECT_EQ(h.RunExchangeTicks(60), 60);
    EXPECT_EQ(h.box.EscState().paramWrites.size(), 1u);  // only the user's write before the update
}

}  // namespace
}  // namespace quorvex::test
