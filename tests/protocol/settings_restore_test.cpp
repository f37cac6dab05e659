// Settings through a firmware update whose new firmware starts from the
// kind's defaults: the settings saved before are offered back once, written
// as the ESC stored them and checked against the read-back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "base/frames.h"
#include "files/update_backup.h"
#include "panel/control_ids.h"
#include "sim/sim_esc.h"
#include "support/session_harness.h"
#include "support/test_platform.h"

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
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::Started);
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

// Turbo car replies differ in length from car replies; air replies do not
// (both 11 bytes), so only the kind tells the car's layout from the air's.
class SettingsRestoreOtherKind : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(SettingsRestoreOtherKind, OnlyShowsWhereTheyAre) {
    SessionHarness h(ResettingEsc(GetParam()));
    h.host.SetAnswer(Question::RestoreSettings, true);
    UpdateWithChangedSettings(h);
    ASSERT_TRUE(h.RunUntil([&] { return !h.host.messages.empty(); }));
    EXPECT_TRUE(h.host.questions.empty());
    EXPECT_EQ(h.host.messages[0].text, h.Text("backupKept") + "\n" + h.session.LastBackupPath());
    EXPECT_EQ(h.RunExchangeTicks(60), 60);
    EXPECT_EQ(h.box.EscState().paramWrites.size(), 1u);  // only the user's write before the update
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsRestoreOtherKind, ::testing::Values(ESC_CAR_TURBO, ESC_AIR));

TEST(SettingsRestore, BackupOfAConfirmedUpdateSaysCompleted) {
    SessionHarness h(ResettingEsc());
    UpdateWithChangedSettings(h);
    UpdateBackup backup;
    std::string error;
    ASSERT_TRUE(ReadUpdateBackup(h.session.LastBackupPath(), backup, error)) << error;
    EXPECT_EQ(backup.completed, std::optional<bool>(true));
    EXPECT_EQ(backup.kind, ESC_CAR);
    EXPECT_EQ(backup.reply[3], 2);  // the brake force stored before the update
}

// An update that fails after the loader erased the firmware leaves an ESC
// that holds only its loader: the retry has nothing to save, and once it
// completes the backup of the failed update is offered, by name and time.
struct LoaderRetry {
    SessionHarness h{LoaderEsc()};
    std::vector<std::uint8_t> before;
    std::string firstBackup;

    static sim::EscConfig LoaderEsc() {
        sim::EscConfig esc = EscWithKind(ESC_CAR);
        esc.loaderUntilImageCompletes = true;
        return esc;
    }
    // Stores brake force 2, then an update that fails after two blocks.
    void FailFirstUpdate() {
        ASSERT_TRUE(h.Connect());
        h.panel.ListSelect(ids::kBrakeList, 2);
        ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
        before = h.box.EscState().params;
        h.box.SilentAfterBlocks(2);
        const std::string image = h.WriteTempFile("image.hgm", std::vector<std::uint8_t>(3000, 0x22));
        ASSERT_EQ(h.session.BeginFirmwareUpdate(image), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return h.session.LastUpdateOutcome() == UpdateOutcome::EscSilent; },
                               20000));
        firstBackup = h.session.LastBackupPath();
        ASSERT_FALSE(firstBackup.empty());
        ASSERT_TRUE(h.RunUntil([&] { return h.State().escLoaderOnly; }));
    }
    void Retry() {
        const std::string image = h.WriteTempFile("image.hgm", std::vector<std::uint8_t>(3000, 0x22));
        ASSERT_EQ(h.session.BeginFirmwareUpdate(image), CommandResult::Started);
        EXPECT_TRUE(h.session.LastBackupPath().empty());  // only a loader: nothing to save
        ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated; }, 20000));
    }
};

TEST(SettingsRestore, FailedUpdateNamesItsBackup) {
    LoaderRetry t;
    t.FailFirstUpdate();
    ASSERT_EQ(t.h.host.messages.size(), 1u);
    EXPECT_NE(t.h.host.messages[0].text.find(t.firstBackup), std::string::npos);
    UpdateBackup backup;
    std::string error;
    ASSERT_TRUE(ReadUpdateBackup(t.firstBackup, backup, error)) << error;
    EXPECT_EQ(backup.completed, std::optional<bool>(false));
}

TEST(SettingsRestore, RetryOffersTheBackupOfTheFailedUpdate) {
    LoaderRetry t;
    t.FailFirstUpdate();
    // Where the data folder is the shell's (Windows), earlier runs leave
    // unfinished backups of their own, and no single one is offered then.
    if (!DataFolderFollowsEnvironment() && UnfinishedBackups(BackupFolder(), ESC_CAR).size() > 1)
        GTEST_SKIP() << "other unfinished backups in the shell's data folder";
    t.h.host.SetAnswer(Question::RestoreSettings, true);
    t.Retry();
    ASSERT_TRUE(t.h.RunUntil([&] { return t.h.session.LastWriteCheck().serial == 2; }));
    ASSERT_EQ(t.h.host.questions.size(), 1u);
    const std::string& text = t.h.host.questions[0].text;
    EXPECT_NE(text.find(t.firstBackup), std::string::npos) << text;
    // The time of the backup in local time: "YYYY-MM-DD HH:MM:SS".
    UpdateBackup first;
    std::string error;
    ASSERT_TRUE(ReadUpdateBackup(t.firstBackup, first, error)) << error;
    ASSERT_EQ(first.time.size(), 19u) << first.time;
    EXPECT_NE(text.find(first.time), std::string::npos) << text;
    EXPECT_EQ(t.h.box.EscState().params, t.before);
    EXPECT_TRUE(t.h.session.LastWriteCheck().Differing().empty());
    EXPECT_EQ(t.h.session.RestoredBackupPath(), t.firstBackup);
    EXPECT_TRUE(std::filesystem::exists(t.firstBackup));  // never deleted
}

// Another ESC of the kind whose update failed too: either backup may be this
// ESC's, so none is written unasked; both are listed with time and values,
// and the user picks one.
TEST(SettingsRestore, RetryWithSeveralUnfinishedBackupsListsThemAndWritesNone) {
    if (!DataFolderFollowsEnvironment()) GTEST_SKIP() << "the data folder comes from the shell";
    LoaderRetry t;
    t.FailFirstUpdate();
    // The other ESC's backup, saved by its own failed update.
    ParamSet other;
    other.kind = ESC_CAR;
    other.reply = sim::DefaultParamsFor(ESC_CAR);
    other.reply[3] = 6;
    std::string otherPath, error;
    ASSERT_TRUE(SaveUpdateBackup(UpdateBackupText(other, false), ESC_CAR, otherPath, error)) << error;
    t.h.host.SetAnswer(Question::RestoreSettings, true);
    t.h.host.SetNextFileCancel();
    const std::size_t messages = t.h.host.messages.size();
    t.Retry();
    ASSERT_TRUE(t.h.RunUntil([&] { return !t.h.host.fileRequests.empty(); }));
    EXPECT_EQ(t.h.RunExchangeTicks(60), 60);
    EXPECT_EQ(t.h.session.LastWriteCheck().serial, 1);  // nothing written back
    EXPECT_TRUE(t.h.host.questions.empty());             // no single one offered
    ASSERT_GT(t.h.host.messages.size(), messages);
    const std::string& list = t.h.host.messages.back().text;
    EXPECT_NE(list.find(t.firstBackup), std::string::npos) << list;
    EXPECT_NE(list.find(otherPath), std::string::npos) << list;
    UpdateBackup first;
    ASSERT_TRUE(ReadUpdateBackup(t.firstBackup, first, error)) << error;
    EXPECT_NE(list.find(first.time), std::string::npos) << list;
    EXPECT_NE(list.find("Brake Force 37.5%"), std::string::npos) << list; // the first ESC's
    EXPECT_NE(list.find("Brake Force 87.5%"), std::string::npos) << list; // the other's
}

TEST(SettingsRestore, RetryNoLetsTheUserPickAnotherBackup) {
    LoaderRetry t;
    t.FailFirstUpdate();
    t.h.host.SetAnswer(Question::RestoreSettings, false);
    t.h.host.SetNextFileCancel();
    t.Retry();
    ASSERT_TRUE(t.h.RunUntil([&] { return !t.h.host.fileRequests.empty(); }));
    EXPECT_EQ(t.h.host.fileRequests[0].initialFolder, BackupFolder());
    EXPECT_EQ(t.h.RunExchangeTicks(60), 60);
    EXPECT_EQ(t.h.session.LastWriteCheck().serial, 1);  // cancelled: nothing written
    EXPECT_EQ(t.h.box.EscState().params, sim::DefaultParamsFor(ESC_CAR));
}

}  // namespace
}  // namespace quorvex::test
