// The table of states and commands as the session applies it: while an
// update runs, while a write is read back and while the ESC holds only its
// loader, a command the state does not allow sends nothing, says why, and
// leaves the exchange under way alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "protocol/command_table.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct CommandCase {
    const char* name;
    UserCommand command;
    std::function<void(SessionHarness&)> run;
};

const CommandCase kEscCommands[] = {
    {"Read", UserCommand::Read, [](SessionHarness& h) { h.session.ReadSetting(); }},
    {"Send", UserCommand::Send,
     [](SessionHarness& h) { EXPECT_EQ(h.presenter.SendSetting(), CommandResult::NotNow); }},
    {"Restore", UserCommand::Restore,
     [](SessionHarness& h) { EXPECT_EQ(h.session.RestoreDefaults(), CommandResult::NotNow); }},
    {"EscUpdate", UserCommand::Update, [](SessionHarness& h) { h.session.EscUpdate(); }},
    {"BeginUpdate", UserCommand::Update,
     [](SessionHarness& h) {
         EXPECT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("other.hgm", Bytes(700, 1))),
                   CommandResult::NotNow);
     }},
    {"Export", UserCommand::Export, [](SessionHarness& h) { h.presenter.ExportData(); }},
    {"Import", UserCommand::Import, [](SessionHarness& h) { h.session.ImportData(); }},
};

class DuringAnUpdate : public ::testing::TestWithParam<CommandCase> {};

// Today's fault: a click on Read, Send or Restore at 12 % cut the update
// short, and ESC Update with its dialog cancelled stopped it too.
TEST_P(DuringAnUpdate, CommandIsRefusedAndTheUpdateCompletes) {
    const CommandCase& c = GetParam();
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    const Bytes image(3000, 0x5A);
    ASSERT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("image.hgm", image)), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.panel.IsVisible(ids::kProgressBar); }));
    EXPECT_EQ(h.session.Mode(), SessionMode::Updating);
    EXPECT_FALSE(CommandAllowed(h.session.Mode(), c.command));
    h.ClearSent();
    h.host.SetNextFileCancel();
    const std::string percent = h.panel.Text(ids::kPercentLabel);

    c.run(h);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_TRUE(h.host.fileRequests.empty());
    EXPECT_TRUE(h.host.messages.empty());
    EXPECT_TRUE(h.session.UpdateUnderWay());
    EXPECT_EQ(h.session.LastRefusal().command, c.command);
    EXPECT_EQ(h.session.LastRefusal().mode, SessionMode::Updating);
    EXPECT_TRUE(h.panel.IsVisible(ids::kProgressBar));
    EXPECT_EQ(h.panel.Text(ids::kPercentLabel), percent);

    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.session.LastUpdateOutcome(), UpdateOutcome::Done);
    EXPECT_EQ(h.box.EscState().image.size(), image.size());
}

INSTANTIATE_TEST_SUITE_P(Commands, DuringAnUpdate, ::testing::ValuesIn(kEscCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& i) { return i.param.name; });

// A write's read-back is not cut short: the ESC gets its full pause to store
// the values, and the refusal names the read-back in the status field.
TEST(CommandTable, ReadDuringAWritesReadBackIsRefused) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    EXPECT_EQ(h.RunExchangeTicks(3), 3);
    EXPECT_EQ(h.session.Mode(), SessionMode::ReadBack);
    h.ClearSent();
    h.session.ReadSetting();
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(h.Step(), ExchangeStep::Settle);
    EXPECT_EQ(h.session.LastRefusal().mode, SessionMode::ReadBack);
    ASSERT_FALSE(h.Text("busyReadBack").empty());
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("busyReadBack"));
    const int writes = h.session.LastWriteCheck().serial;
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == writes + 1; }));
    EXPECT_TRUE(h.session.LastWriteCheck().Differing().empty());
    EXPECT_EQ(h.session.Mode(), SessionMode::Ready);
}

// A language switch during the read-back changes the captions only; the
// read-back itself refills the lists.
TEST(CommandTable, LanguageSwitchDuringAReadBackLeavesTheWriteAlone) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    EXPECT_EQ(h.RunExchangeTicks(3), 3);
    h.ClearSent();
    h.session.ChooseLanguage(1);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(h.Step(), ExchangeStep::Settle);
    h.session.ChooseLanguage(0);
    ASSERT_TRUE(h.RunUntil([&] { return h.session.LastWriteCheck().serial == 1; }));
}

// An ESC that holds only its loader takes nothing but a new image; once the
// new firmware answers, its panel comes back and it is read.
TEST(CommandTable, LoaderOnlyEscTakesOnlyAnImageAndItsPanelComesBack) {
    sim::EscConfig esc;
    esc.updateOnly = true;
    SessionHarness h(esc);
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().escLoaderOnly; }));
    EXPECT_EQ(h.session.Mode(), SessionMode::LoaderOnly);
    h.ClearSent();
    h.session.ReadSetting();
    EXPECT_EQ(h.session.RestoreDefaults(), CommandResult::NotNow);
    EXPECT_TRUE(h.sent.empty());
    EXPECT_EQ(h.session.LastRefusal().mode, SessionMode::LoaderOnly);
    EXPECT_EQ(h.panel.Text(ids::kStatusField), h.Text("busyLoaderOnly"));
    EXPECT_FALSE(h.panel.IsEnabled(ids::kReadButton));
    EXPECT_TRUE(CommandAllowed(h.session.Mode(), UserCommand::Update));

    ASSERT_EQ(h.session.BeginFirmwareUpdate(h.WriteTempFile("image.hgm", Bytes(900, 7))),
              CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.session.Mode(), SessionMode::Ready);
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kMotorTimingList, ids::kBrakeList,
                   ids::kMotorTimingLabel, ids::kBattTypeList}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(h.panel.IsEnabled(id));
    }
    EXPECT_EQ(h.presenter.SendSetting(), CommandResult::Started);
}

// The refusal texts exist in both languages of the shipped file.
TEST(CommandTable, EveryRefusalHasItsTextInBothLanguages) {
    for (std::uint8_t lang : {0, 1}) {
        SessionHarness h;
        h.Start();
        h.session.ChooseLanguage(lang);
        for (SessionMode mode : {SessionMode::Reading, SessionMode::ReadBack, SessionMode::Updating,
                                 SessionMode::LoaderOnly}) {
            SCOPED_TRACE(static_cast<int>(mode));
            const std::string text = h.Text(RefusalKey(mode));
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(h.session.RefusalText(mode), text);
            EXPECT_EQ(text == RefusalFallbackText(mode), lang == 0);
        }
    }
}

}  // namespace
}  // namespace quorvex::test
