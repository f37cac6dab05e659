// A firmware update whose parameter backup takes a while to reach the disk:
// not a byte goes to the ESC before it is there, the exchange timer asks
// after it meanwhile, and a backup that fails stops the update unless the
// user goes on without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/file_path.h"
#include "files/backup_writer.h"
#include "files/update_backup.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Saves for real once it was polled `polls` times, or fails then with error.
class HeldWriter final : public BackupWriter {
public:
    HeldWriter(int polls, std::optional<std::string> error) : polls_(polls), error_(std::move(error)) {}

    void Start(std::function<BackupSaved()> save) override {
        save_ = std::move(save);
        waiting_ = true;
        ++saves;
    }
    std::optional<BackupSaved> Poll() override {
        ++polled;
        if (!waiting_ || polled < polls_) return std::nullopt;
        waiting_ = false;
        BackupSaved saved;
        if (error_) {
            saved.error = *error_;
        } else {
            saved = save_();
        }
        done = true;
        return saved;
    }
    void Run(std::function<void()> write) override { write(); }
    void Finish() override {}

    int saves = 0;
    int polled = 0;
    bool done = false;

private:
    int polls_;
    std::optional<std::string> error_;
    std::function<BackupSaved()> save_;
    bool waiting_ = false;
};

Bytes Image(std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 5 + 1);
    return image;
}

HeldWriter& UseWriter(SessionHarness& h, int polls, std::optional<std::string> error = std::nullopt) {
    auto writer = std::make_unique<HeldWriter>(polls, std::move(error));
    HeldWriter& held = *writer;
    h.session.SetBackupWriter(std::move(writer));
    return held;
}

class SlowBackup : public ::testing::TestWithParam<int> {};

TEST_P(SlowBackup, NoFrameGoesOutBeforeTheBackupIsOnDisk) {
    const int polls = GetParam();
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    HeldWriter& writer = UseWriter(h, polls);
    const Bytes image = Image(1300);
    h.ClearSent();
    ASSERT_EQ(h.UpdateFromFile(h.WriteTempFile("image.hgm", image)), CommandResult::Started);
    EXPECT_EQ(writer.saves, 1);
    EXPECT_TRUE(h.session.UpdateUnderWay());
    EXPECT_TRUE(h.InUpdateStep(UpdateStep::Backup));
    EXPECT_EQ(h.session.Mode(), SessionMode::Updating);
    // Each tick until the backup is there sends nothing at all.
    while (h.sent.empty()) {
        ASSERT_EQ(h.RunExchangeTicks(1), 1);
        if (!writer.done) {
            EXPECT_TRUE(h.sent.empty()) << "polled " << writer.polled;
        }
    }
    EXPECT_EQ(writer.polled, polls);
    EXPECT_EQ(h.sent[0].bytes, Bytes{CMD_UPDATE_REQUEST});
    const std::string backup = h.session.LastBackupPath();
    ASSERT_FALSE(backup.empty());
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(backup)));
    EXPECT_TRUE(h.host.questions.empty());

    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    EXPECT_EQ(h.box.EscState().announcedImageLength, image.size());
}

INSTANTIATE_TEST_SUITE_P(Polls, SlowBackup, ::testing::Values(2, 7, 40));

// A backup that fails: the user is asked, No stops the update with nothing
// sent but the poll, Yes goes on without a backup.
TEST(SlowBackupFails, AsksAndStopsOnNo) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        SessionHarness h;
        ASSERT_TRUE(h.Connect());
        UseWriter(h, 4, std::string("The disk is full."));
        h.host.SetAnswer(Question::UpdateWithoutBackup, yes);
        h.ClearSent();
        ASSERT_EQ(h.UpdateFromFile(h.WriteTempFile("image.hgm", Image(800))),
                  CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return !h.host.questions.empty(); }, 50));
        EXPECT_EQ(h.host.questions[0].question, Question::UpdateWithoutBackup);
        EXPECT_EQ(h.host.questions[0].text, h.Text("backupFailAsk") + "\nThe disk is full.");
        EXPECT_FALSE(h.host.questions[0].exchangeTimerRunning);
        EXPECT_TRUE(h.session.LastBackupPath().empty());
        if (!yes) {
            ASSERT_EQ(h.sent.size(), 1u);
            EXPECT_EQ(h.sent[0].bytes, Bytes{CMD_POLL});
            EXPECT_FALSE(h.session.UpdateUnderWay());
            EXPECT_EQ(h.Step(), ExchangeStep::Polling);
            EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::None);
            h.RunExchangeTicks(20);
            EXPECT_EQ(h.box.EscState().updateRequests, 0);
            EXPECT_TRUE(h.State().paramsLoaded);
        } else {
            ASSERT_FALSE(h.sent.empty());
            EXPECT_EQ(h.sent[0].bytes, Bytes{CMD_UPDATE_REQUEST});
            ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
            EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
        }
    }
}

// Stopped while the backup is on its way: the ESC was sent nothing of the
// update, so it is not sent the abandon either; polling resumes.
TEST(SlowBackupStopped, NothingReachesTheEsc) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    UseWriter(h, 1000);
    h.ClearSent();
    ASSERT_EQ(h.UpdateFromFile(h.WriteTempFile("image.hgm", Image(600))), CommandResult::Started);
    h.RunExchangeTicks(3);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(h.session.AbandonUpdate(), CommandResult::Started);
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Abandoned);
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].bytes, Bytes{CMD_POLL});
    h.RunExchangeTicks(10);
    EXPECT_EQ(h.box.EscState().updateRequests, 0);
    EXPECT_TRUE(h.State().paramsLoaded);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
}

}  // namespace
}  // namespace quorvex::test
