// The firmware update against the simulated ESC's loader: the exact block
// sequence for images of every shape, the progress display, acknowledgements
// split or spoiled, a silent ESC, a command cutting the update short, the
// images refused before anything is sent, and the parameter backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "base/atomic_file.h"
#include "base/file_path.h"
#include "files/update_backup.h"
#include "files/param_file.h"
#include "panel/control_ids.h"
#include "protocol/firmware_image.h"
#include "base/frames.h"
#include "support/session_harness.h"
#include "support/test_platform.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What a failure message adds after its text: where the backup lies.
std::string BackupNote(SessionHarness& h) {
    EXPECT_FALSE(h.session.LastBackupPath().empty());
    return "\n" + h.Text("backupWhere") + "\n" + h.session.LastBackupPath();
}

const Bytes kPoll{CMD_POLL};
const Bytes kUpdateRequest{CMD_UPDATE_REQUEST};
const Bytes kBegin{CMD_IMAGE_BEGIN.begin(), CMD_IMAGE_BEGIN.end()};
const Bytes kEnd{CMD_IMAGE_END.begin(), CMD_IMAGE_END.end()};
const Bytes kClose{CMD_IMAGE_CLOSE.begin(), CMD_IMAGE_CLOSE.end()};
const Bytes kAbandon{CMD_UPDATE_ABANDON};

Bytes ImageFile(std::size_t size) {
    Bytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

Bytes Keyed(const Bytes& file) {
    Bytes out(file);
    for (std::uint8_t& b : out) b ^= kImageKey;
    return out;
}

Bytes Word(std::size_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

// The frames a sound update of an image sends, from CMD_IMAGE_BEGIN to the first poll.
std::vector<Bytes> ExpectedTransfer(const Bytes& keyed) {
    std::vector<Bytes> frames{kBegin, Word(keyed.size())};
    std::size_t offset = 0;
    for (; offset + 512 < keyed.size(); offset += 512) {
        frames.push_back(Word(512));
        frames.emplace_back(keyed.begin() + static_cast<std::ptrdiff_t>(offset),
                            keyed.begin() + static_cast<std::ptrdiff_t>(offset + 512));
    }
    frames.push_back(Word(keyed.size() - offset));
    frames.emplace_back(keyed.begin() + static_cast<std::ptrdiff_t>(offset), keyed.end());
    frames.push_back(kEnd);
    frames.push_back(kClose);
    frames.push_back(kPoll);
    return frames;
}

std::vector<Bytes> FramesOf(const SessionHarness& h, std::size_t from, std::size_t count) {
    std::vector<Bytes> out;
    for (std::size_t i = from; i < h.sent.size() && out.size() < count; ++i) out.push_back(h.sent[i].bytes);
    return out;
}

std::size_t IndexOf(const SessionHarness& h, const Bytes& frame) {
    for (std::size_t i = 0; i < h.sent.size(); ++i) {
        if (h.sent[i].bytes == frame) return i;
    }
    return h.sent.size();
}

// Connects, then starts ESC Update with the image file picked in the dialog.
void StartUpdate(SessionHarness& h, const Bytes& file) {
    ASSERT_TRUE(h.Connect());
    h.host.SetNextFileName(h.WriteTempFile("image.hgm", file));
    h.ClearSent();
    h.view.ClearLog();
    h.session.EscUpdate();
    ASSERT_FALSE(h.sent.empty());
    ASSERT_EQ(h.sent[0].bytes, kUpdateRequest);
    ASSERT_TRUE(h.InUpdateStep(UpdateStep::Handshake));
    ASSERT_EQ(h.timers.Period(TIMER_EXCHANGE), kUpdatePeriodMs);
}

struct ImageCase {
    std::size_t size;
    std::vector<std::string> percents;  // shown after each full block's ack
    std::vector<int> fills;              // the bar's fill (of its 110 pixels) after each ack and at the end
};

class ImageTransfer : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageTransfer, SendsTheBlocksAndReadsTheNewFirmware) {
    const ImageCase& c = GetParam();
    const Bytes file = ImageFile(c.size);
    SessionHarness h;
    StartUpdate(h, file);
    ASSERT_FALSE(h.Text("plswait").empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("plswait"));

    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
    const std::vector<Bytes> expected = ExpectedTransfer(Keyed(file));
    EXPECT_EQ(FramesOf(h, 1, expected.size()), expected);
    EXPECT_EQ(h.box.EscState().image, Keyed(file));
    EXPECT_EQ(h.box.EscState().announcedImageLength, c.size);
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);
    EXPECT_FALSE(h.State().paramsLoaded);

    std::vector<std::string> percents = c.percents;
    percents.push_back("100%");
    percents.push_back("");
    EXPECT_EQ(h.view.TextsOf(ids::kPercentLabel), percents);
    EXPECT_EQ(h.view.FillsOf(ids::kProgressBar), c.fills);

    // The status field is back with a single space until the new read.
    EXPECT_TRUE(h.panel.IsVisible(ids::kStatusField));
    EXPECT_FALSE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_EQ(h.panel.Text(ids::kStatusField), " ");

    // Pauses: 30 ms between the last header and its bytes, 100 ms after "100%"
    // and after CMD_IMAGE_CLOSE.
    const std::size_t end = IndexOf(h, kEnd);
    ASSERT_LT(end + 2, h.sent.size());
    EXPECT_EQ(h.sent[end - 1].atMs - h.sent[end - 2].atMs, 30u);
    // The last ack is read on the tick 20 ms after the last bytes, "100%" shown then.
    EXPECT_EQ(h.sent[end].atMs - h.sent[end - 1].atMs, 120u);
    EXPECT_EQ(h.sent[end + 2].atMs - h.sent[end + 1].atMs, 100u);

    // The new firmware kept the settings: the status field says where their backup is.
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded; }));
    EXPECT_EQ(h.panel.Text(ids::kEscVersionField), "V1.06_120309");
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("backupSaved") + " " + h.session.LastBackupPath());
    EXPECT_TRUE(h.host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageTransfer,
                         ::testing::Values(ImageCase{1025, {"0%", "49%"}, {0, 54, 110}},
                                           ImageCase{1024, {"0%"}, {0, 110}},
                                           ImageCase{513, {"0%"}, {0, 110}},
                                           ImageCase{2049, {"0%", "24%", "49%", "74%"}, {0, 27, 54, 82, 110}},
                                           ImageCase{512, {}, {110}},
                                           ImageCase{100, {}, {110}},
                                           ImageCase{1, {}, {110}}),
                         [](const ::testing::TestParamInfo<ImageCase>& i) {
                             return "Bytes" + std::to_string(i.param.size);
                         });

TEST(FirmwareUpdate, AirKindsPauseBeforeTheImageBegins) {
    for (std::uint8_t kind : {ESC_AIR, ESC_CAR, ESC_AIR_BEC, ESC_MULTI}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SessionHarness h(EscWithKind(kind));
        StartUpdate(h, ImageFile(600));
        ASSERT_TRUE(h.RunUntil([&] { return IndexOf(h, kBegin) < h.sent.size(); }));
        const SentFrame& begin = h.sent[IndexOf(h, kBegin)];
        const SentFrame& request = h.sent[IndexOf(h, kUpdateRequest)];
        // The loader's readiness is read on the first tick, 50 ms after the request.
        const bool air = kind == ESC_AIR || kind == ESC_AIR_BEC;
        EXPECT_EQ(begin.atMs - request.atMs, air ? 70u : 50u);
    }
}

TEST(FirmwareUpdate, AcknowledgementsSplitOverTwoTicksAreRecognised) {
    const Bytes file = ImageFile(1025);
    SessionHarness h;
    h.box.SetAckOneBytePerRead(true);
    StartUpdate(h, file);
    // The first block's ack: after "o" alone nothing shows, after "k" the bar at 0.
    ASSERT_TRUE(h.RunUntil([&] { return h.InUpdateStep(UpdateStep::BlockAck); }));
    EXPECT_EQ(h.RunExchangeTicks(1), 1);
    EXPECT_FALSE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_EQ(h.RunExchangeTicks(1), 1);
    EXPECT_TRUE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_FALSE(h.panel.IsVisible(ids::kStatusField));
    EXPECT_EQ(h.panel.ProgressFill(ids::kProgressBar), 0);
    EXPECT_EQ(h.panel.Text(ids::kPercentLabel), "0%");

    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
    const std::vector<Bytes> expected = ExpectedTransfer(Keyed(file));
    EXPECT_EQ(FramesOf(h, 1, expected.size()), expected);
    EXPECT_TRUE(h.host.messages.empty());
}

// The ESC's "o" "k" after a stray byte is no ack; the block's time limit then
// runs on the silent ticks that follow (the tick with bytes does not count).
TEST(FirmwareUpdate, SpoiledAcknowledgementEndsInUpdateFail) {
    SessionHarness h;
    StartUpdate(h, ImageFile(1025));
    ASSERT_TRUE(h.RunUntil([&] { return h.InUpdateStep(UpdateStep::BlockData); }));
    h.box.InjectStrayBytes({0x55});
    EXPECT_EQ(h.RunExchangeTicks(1), 1);  // the block's data goes out
    EXPECT_EQ(h.RunExchangeTicks(1), 1);  // 55 6F 6B arrives
    EXPECT_TRUE(h.InUpdateStep(UpdateStep::BlockAck));
    EXPECT_FALSE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_EQ(h.RunExchangeTicks(20), 20);
    EXPECT_TRUE(h.host.messages.empty());
    EXPECT_EQ(h.RunExchangeTicks(1), 1);
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, h.Text("UpdateFail") + BackupNote(h));
    EXPECT_EQ(h.LastSent(), kAbandon);
}

TEST(FirmwareUpdate, SilentEscAfterTheThirdBlockFailsInThe21stSilentTick) {
    SessionHarness h;
    h.box.SilentAfterBlocks(3);
    StartUpdate(h, ImageFile(3000));
    auto dataFrames = [&] {
        int n = 0;
        for (const SentFrame& f : h.sent) n += f.bytes.size() == 512 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(h.RunUntil([&] { return dataFrames() == 4; }));
    EXPECT_EQ(h.panel.Text(ids::kPercentLabel), "34%");  // 1,024 of 3,000 acknowledged

    bool connectedDuringMessage = true;
    h.host.onMessage = [&](const RecordedMessage&) { connectedDuringMessage = h.State().escConnected; };
    EXPECT_EQ(h.RunExchangeTicks(20), 20);
    EXPECT_TRUE(h.host.messages.empty());
    EXPECT_EQ(h.RunExchangeTicks(1), 1);  // the 21st silent tick
    ASSERT_EQ(h.host.messages.size(), 1u);
    ASSERT_FALSE(h.Text("UpdateFail").empty());
    EXPECT_EQ(h.host.messages[0].text, h.Text("UpdateFail") + BackupNote(h));
    EXPECT_EQ(h.host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(h.host.messages[0].exchangeTimerRunning);
    EXPECT_FALSE(connectedDuringMessage);

    EXPECT_EQ(h.LastSent(), kAbandon);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.State().retryCount, 0);
    EXPECT_TRUE(h.State().paramsLoaded);  // keeps its value
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);
    EXPECT_EQ(h.panel.Text(ids::kPercentLabel), "");
    EXPECT_TRUE(h.panel.IsVisible(ids::kStatusField));
    EXPECT_FALSE(h.panel.IsVisible(ids::kProgressBar));

    // Polling resumes and finds the ESC again.
    EXPECT_EQ(h.RunExchangeTicks(3), 3);
    EXPECT_EQ(h.LastSent(), kPoll);
    EXPECT_TRUE(h.box.EscState().abandoned);
    EXPECT_TRUE(h.State().escConnected);
    EXPECT_EQ(h.host.messages.size(), 1u);
}

// A poll answer that arrives right after CMD_UPDATE_ABANDON makes the engine
// repeat the last one-byte frame, which is then the abandon, until a tick
// without an answer puts the poll back.
TEST(FirmwareUpdate, LateAnswerAfterAbandonRepeatsTheAbandon) {
    SessionHarness h;
    h.box.SilentAfterBlocks(1);
    StartUpdate(h, ImageFile(3000));
    h.host.onMessage = [&](const RecordedMessage&) { h.hid.InjectInput({RSP_PRESENT}); };
    ASSERT_TRUE(h.RunUntil([&] { return !h.host.messages.empty(); }));
    ASSERT_EQ(h.LastSent(), kAbandon);
    const std::size_t from = h.sent.size();
    EXPECT_EQ(h.RunExchangeTicks(4), 4);
    EXPECT_EQ(FramesOf(h, from, 4), (std::vector<Bytes>{kAbandon, kPoll, kPoll, kPoll}));
    EXPECT_TRUE(h.State().escConnected);
}

// A click on Read during the transfer neither cuts it short nor touches the
// progress display; the update goes on to its end.
TEST(FirmwareUpdate, ReadSettingDuringAnUpdateIsRefused) {
    SessionHarness h;
    StartUpdate(h, ImageFile(3000));
    ASSERT_TRUE(h.RunUntil([&] { return h.panel.IsVisible(ids::kProgressBar); }));
    h.ClearSent();
    h.session.ReadSetting();
    EXPECT_TRUE(h.sent.empty());
    EXPECT_TRUE(h.session.UpdateUnderWay());
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kUpdatePeriodMs);
    EXPECT_FALSE(h.panel.IsVisible(ids::kStatusField));
    EXPECT_TRUE(h.panel.IsVisible(ids::kProgressBar));
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated; }));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    for (const SentFrame& f : h.sent) EXPECT_NE(f.bytes, Bytes{CMD_READ_PARAMS});
}

// The abandon reaches the loader as a command wherever the transfer stands,
// a block's header out and its bytes not yet included.
TEST(FirmwareUpdate, AbandonAtEveryStepOfABlockBringsTheEscBack) {
    for (int extraTicks = 0; extraTicks < 4; ++extraTicks) {
        SCOPED_TRACE(extraTicks);
        SessionHarness h;
        StartUpdate(h, ImageFile(3000));
        ASSERT_TRUE(h.RunUntil([&] { return h.panel.IsVisible(ids::kProgressBar); }));
        EXPECT_EQ(h.RunExchangeTicks(extraTicks), extraTicks);
        ASSERT_EQ(h.session.AbandonUpdate(), CommandResult::Started);
        EXPECT_EQ(h.LastSent(), kAbandon);
        EXPECT_EQ(h.RunExchangeTicks(3), 3);
        EXPECT_TRUE(h.box.EscState().abandoned);
        EXPECT_FALSE(h.box.EscState().inLoader);
    }
}

struct RefusedCase {
    std::size_t size;
    const char* key;
};

class RefusedImage : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedImage, NothingIsSentAndPollingResumes) {
    const RefusedCase& c = GetParam();
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    const std::string path = h.WriteTempFile("image.bin", ImageFile(c.size));
    h.ClearSent();
    EXPECT_NE(h.session.BeginFirmwareUpdate(path), CommandResult::Started);
    ASSERT_EQ(h.host.messages.size(), 1u);
    ASSERT_FALSE(h.Text(c.key).empty());
    EXPECT_EQ(h.host.messages[0].text, h.Text(c.key));
    EXPECT_EQ(h.host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_FALSE(h.host.messages[0].exchangeTimerRunning);
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].bytes, kPoll);
    EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);
    EXPECT_EQ(h.RunExchangeTicks(5), 5);
    EXPECT_EQ(h.box.EscState().updateRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(Images, RefusedImage,
                         ::testing::Values(RefusedCase{0, "imageEmpty"},
                                           RefusedCase{65536, "imageTooLarge"},
                                           RefusedCase{100000, "imageTooLarge"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& i) {
                             return "Bytes" + std::to_string(i.param.size);
                         });

// The refusals and the export failure are messages of our own: a language
// file without their keys still gives the user a reason, never an empty box.
TEST(FirmwareUpdate, RefusalsWithoutTheirTextsStillExplain) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    ASSERT_FALSE(h.Text("imageEmpty").empty());
    std::ofstream(h.TempPath("language.ini"), std::ios::trunc) << "[set]\nlang_sel=0\n";

    // Every command reads the language file afresh before its texts are used.
    EXPECT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("empty.bin", {})), CommandResult::ImageEmpty);
    ASSERT_TRUE(h.Text("imageEmpty").empty());
    EXPECT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("big.bin", ImageFile(65536))),
              CommandResult::ImageTooLarge);
    h.host.SetNextFileName(h.TempPath("no-such-folder/abc.cfg"));
    h.presenter.ExportData();
    const char* starts[] = {"The image file is empty", "The image file is larger than 65535",
                            "The parameter file could not be saved"};
    ASSERT_EQ(h.host.messages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(starts[i]);
        EXPECT_EQ(h.host.messages[i].text.rfind(starts[i], 0), 0u);
    }
    EXPECT_EQ(h.box.EscState().updateRequests, 0);
}

TEST(FirmwareUpdate, UnplugDuringAnUpdateSaysSoAndEndsIt) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.box.UnplugAfterBlocks(3);  // announced through the device notices, as a user pulls it
    h.host.SetNextFileName(h.WriteTempFile("image.hgm", ImageFile(65535)));
    h.session.EscUpdate();
    ASSERT_TRUE(h.RunUntil([&] { return !h.State().linkReady; }, 20000));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::LinkLost);
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_EQ(h.host.messages[0].text, h.Text("updateLinkLost") + BackupNote(h));
    EXPECT_FALSE(h.host.messages[0].exchangeTimerRunning);
    const std::size_t sent = h.sent.size();
    EXPECT_EQ(h.RunTicks(30), 0);
    EXPECT_EQ(h.sent.size(), sent);
    EXPECT_FALSE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_TRUE(h.panel.IsVisible(ids::kStatusField));
    EXPECT_EQ(h.panel.Text(ids::kPercentLabel), "");
}

// The ESC falls silent where the loader's wait used to be open: before the
// last block's ack, at the image end, at the very first request.
TEST(FirmwareUpdate, SilentLoaderEndsTheUpdateWithTheMessageAndTheAbandon) {
    struct Case {
        const char* where;
        int silentAfterBlocks;  // -1: silent from the update request on
    };
    for (const Case c : {Case{"last block", 2}, Case{"image end", 3}, Case{"request", -1}}) {
        SCOPED_TRACE(c.where);
        SessionHarness h;
        ASSERT_TRUE(h.Connect());
        if (c.silentAfterBlocks >= 0) h.box.SilentAfterBlocks(c.silentAfterBlocks);
        else h.box.SetSilent(true);
        h.host.SetNextFileName(h.WriteTempFile("image.hgm", ImageFile(1300)));  // three blocks
        h.ClearSent();
        h.session.EscUpdate();
        ASSERT_TRUE(h.RunUntil([&] { return !h.host.messages.empty(); }, 1000));
        EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::EscSilent);
        EXPECT_EQ(h.host.messages[0].text, h.Text("UpdateFail") + BackupNote(h));
        EXPECT_LE(h.clock.NowMs() - h.sent.front().atMs, 12000u);
        EXPECT_EQ(h.LastSent(), kAbandon);
        EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    }
}

// A loader that erases or checks its flash answers the update request, the
// image begin and the image end seconds late; the update waits for it.
TEST(FirmwareUpdate, LoaderAnsweringItsLongStepsLateCompletesTheUpdate) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    h.box.SetLoaderStepDelay(5000);
    const Bytes file = ImageFile(1300);  // three blocks
    h.ClearSent();
    ASSERT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("image.hgm", file)), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    EXPECT_TRUE(h.host.messages.empty());
    EXPECT_EQ(h.box.EscState().image, Keyed(file));
    // Each of the three waits lasted the loader's 5 s.
    const std::size_t begin = IndexOf(h, kBegin), end = IndexOf(h, kEnd), close = IndexOf(h, kClose);
    ASSERT_LT(close, h.sent.size());
    EXPECT_GE(h.sent[begin].atMs - h.sent[0].atMs, 5000u);
    EXPECT_GE(h.sent[begin + 1].atMs - h.sent[begin].atMs, 5000u);
    EXPECT_GE(h.sent[close].atMs - h.sent[end].atMs, 5000u);
}

TEST(FirmwareUpdate, LargestImageIsSent) {
    const Bytes file = ImageFile(65535);
    SessionHarness h;
    StartUpdate(h, file);
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated; }, 20000));
    EXPECT_EQ(h.box.EscState().image, Keyed(file));
    EXPECT_EQ(h.box.EscState().announcedImageLength, 65535);
}

TEST(FirmwareUpdate, CancelledDialogOrUnreadableFileResumesPollingSilently) {
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        SessionHarness h;
        ASSERT_TRUE(h.Connect());
        const std::string status = h.panel.Text(ids::kStatusField);
        if (cancel) {
            h.host.SetNextFileCancel();
        } else {
            h.host.SetNextFileName(h.TempPath("missing.hgm"));
        }
        h.ClearSent();
        h.session.EscUpdate();
        ASSERT_EQ(h.host.fileRequests.size(), 1u);
        const FileDialogRequest& request = h.host.fileRequests[0];
        EXPECT_FALSE(request.save);
        ASSERT_FALSE(request.filters.empty());
        EXPECT_NE(request.filters[0].second.find("*.hgm"), std::string::npos);
        EXPECT_NE(request.filters[0].second.find("*.bin"), std::string::npos);
        EXPECT_TRUE(h.host.messages.empty());
        ASSERT_EQ(h.sent.size(), 1u);
        EXPECT_EQ(h.sent[0].bytes, kPoll);
        EXPECT_EQ(h.Step(), ExchangeStep::Polling);
        EXPECT_EQ(h.timers.Period(TIMER_EXCHANGE), kExchangePeriodMs);
        EXPECT_EQ(h.panel.Text(ids::kStatusField), status);
    }
}

// The backup is what the ESC stores (not the panel, which may hold changes
// not sent), every value of the kind, as the document write --from takes.
TEST(FirmwareUpdate, EscSettingsAreBackedUpBeforeTheFirstByte) {
    for (std::uint8_t kind : {ESC_CAR, ESC_AIR, ESC_MULTI}) {
        SCOPED_TRACE(int(kind));
        SessionHarness h(EscWithKind(kind));
        ASSERT_TRUE(h.Connect());
        h.panel.ListSelect(ids::kBrakeList, 1);  // changed in the panel, never sent
        const std::string path = h.WriteTempFile("image.hgm", ImageFile(700));
        ASSERT_EQ(h.session.BeginFirmwareUpdate(path), CommandResult::Started);
        const std::string backup = h.session.LastBackupPath();
        ASSERT_FALSE(backup.empty());
        const std::filesystem::path p(backup);
        // The user's data folder: the harness's on POSIX, the shell's on Windows.
        EXPECT_EQ(p.parent_path(), PathFromUtf8(BackupFolder()));
        if (DataFolderFollowsEnvironment()) {
            EXPECT_EQ(p.parent_path(), std::filesystem::path(h.TempPath("data/quorvex/backups")));
        }
        EXPECT_TRUE(std::regex_match(p.filename().string(),
                                     std::regex(R"(esc-kind\d-n\d{6,}\.json)")));
        std::string text;
        ASSERT_TRUE(ReadWholeFile(backup, text));
        EXPECT_EQ(h.box.EscState().updateRequests, 1);
        const int brake = kind == ESC_CAR ? 4 : kind == ESC_AIR ? 0 : 1;
        EXPECT_NE(text.find("\"key\": \"brakeitems\""), std::string::npos);
        EXPECT_NE(text.find("\"index\": " + std::to_string(brake)), std::string::npos) << text;
        if (kind == ESC_AIR) {
            EXPECT_NE(text.find("\"speed\": {"), std::string::npos);
        }
        if (kind == ESC_MULTI) {
            EXPECT_NE(text.find("\"low_end_point\": {"), std::string::npos);
            EXPECT_NE(text.find("\"high_end_point\": {"), std::string::npos);
        }
        // A second update in the same second (once the settings written back
        // were read back) does not overwrite the first backup.
        ASSERT_TRUE(h.RunUntil([&] { return h.session.Mode() == SessionMode::Ready; }));
        ASSERT_EQ(h.session.BeginFirmwareUpdate(path), CommandResult::Started);
        EXPECT_NE(h.session.LastBackupPath(), backup);
        EXPECT_TRUE(std::filesystem::exists(backup));
    }
}

// Without a backup the user decides: No sends nothing, Yes updates anyway.
TEST(FirmwareUpdate, NoBackupPossibleAsksFirst) {
    enum class Why { FolderBlocked, ParamsUnreadable };
    for (Why why : {Why::FolderBlocked, Why::ParamsUnreadable}) {
        // Windows' data folder comes from the shell: no test can block it.
        if (why == Why::FolderBlocked && !DataFolderFollowsEnvironment()) continue;
        for (bool yes : {false, true}) {
            SCOPED_TRACE(static_cast<int>(why) * 10 + yes);
            SessionHarness h;
            if (why == Why::ParamsUnreadable) {
                h.box.SetParamReplyLength(10);  // the ESC answers, but one byte short
                h.Start();
                ASSERT_TRUE(h.RunUntil([&] { return h.State().escConnected; }));
            } else {
                ASSERT_TRUE(h.Connect());
                h.WriteTempFile("blocked", {1});  // a file where the backup folder should be
                SetEnvironment("XDG_DATA_HOME", h.TempPath("blocked"));
            }
            h.host.SetAnswer(Question::UpdateWithoutBackup, yes);
            h.ClearSent();
            EXPECT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("image.hgm", ImageFile(700))),
                      yes ? CommandResult::Started : CommandResult::BackupDeclined);
            ASSERT_EQ(h.host.questions.size(), 1u);
            EXPECT_EQ(h.host.questions[0].question, Question::UpdateWithoutBackup);
            EXPECT_FALSE(h.host.questions[0].exchangeTimerRunning);
            EXPECT_EQ(h.host.questions[0].text.rfind(
                          h.Text(why == Why::FolderBlocked ? "backupFailAsk" : "unreadAsk"), 0), 0u);
            EXPECT_TRUE(h.host.messages.empty());
            EXPECT_EQ(h.box.EscState().updateRequests, yes ? 1 : 0);
            if (!yes) {
                EXPECT_EQ(h.LastSent(), kPoll);
            }
            EXPECT_TRUE(h.session.LastBackupPath().empty());
        }
    }
}

TEST(FirmwareUpdate, EscWithoutLoadedParametersNeedsNoBackup) {
    sim::EscConfig esc;
    esc.updateOnly = true;
    SessionHarness h(esc);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().escConnected; }));
    const Bytes file = ImageFile(900);
    ASSERT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("image.hgm", file)), CommandResult::Started);
    EXPECT_TRUE(h.session.LastBackupPath().empty());
    EXPECT_TRUE(h.host.questions.empty());  // a loader holds no settings to lose
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.box.EscState().image, Keyed(file));
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded; }));
}

}  // namespace
}  // namespace quorvex::test
