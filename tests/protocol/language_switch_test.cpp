// The English and Chinese commands and ApplyLanguage through the session: the
// stored choice, captions, check marks, font, parameter texts and the
// parameter read that follows a switch with an ESC connected.
#include <gtest/gtest.h>

#include "i18n/ini_file.h"
#include "i18n/language_file.h"
#include "panel/control_ids.h"
#include "support/temp_folder.h"
#include "support/session_harness.h"
#include "support/firmware_like.h"

namespace quorvex {
namespace {

using test::EscWithKind;
using test::SessionHarness;

// Drives ChooseLanguage on a simulated session and compares panel texts, the stored lang_sel and
// the frames sent with what the language files hold. Expected captions are looked up by Shipped in
// the source tree's language.ini, while the session stores its choice in the file IniPath names,
// in the harness's temp folder. With an ESC connected a switch starts a parameter read, so such
// tests run the ticks until the step is Polling again before they check decoded values.
std::string Shipped(const char* section, const char* key) {
    return ini::ReadString(std::string(QUORVEX_SOURCE_DIR) + "/language.ini", section, key);
}

std::string IniPath(const SessionHarness& h) { return h.TempPath("language.ini"); }

TEST(LanguageSwitch, ChineseWithoutEscChangesTextsAndSendsNothing) {
    SessionHarness h;
    h.box.DetachEsc();  // the link box answers, no ESC behind it
    h.Start();
    ASSERT_TRUE(h.RunUntil([&] { return h.State().linkReady; }));
    EXPECT_EQ(h.panel.WindowTitle(), Shipped("english", "ProName"));
    // Startup has already sent frames and set texts; both logs are emptied so that what they hold
    // below comes from the switch alone.
    h.ClearSent();
    h.view.ClearLog();

    h.session.ChooseLanguage(1);
    EXPECT_TRUE(h.sent.empty());
    // The group boxes are emptied before the layout pass and captioned after it.
    EXPECT_EQ(h.view.TextsOf(ids::kAdvancedGroup),
              (std::vector<std::string>{"", Shipped("chinese", "advancedPara")}));
    // The default of -1 is no valid choice, so a key that was never written cannot pass for a
    // stored 0 or 1.
    EXPECT_EQ(ini::ReadInt(IniPath(h), "set", "lang_sel", -1), 1);
    EXPECT_EQ(h.panel.WindowTitle(), Shipped("chinese", "ProName"));
    EXPECT_EQ(h.panel.MenuCaption(0, -1), Shipped("chinese", "file") + "(&F)");  // with its access key
    EXPECT_EQ(h.panel.MenuCaption(2, 1), Shipped("chinese", "about") + "(&A)");
    EXPECT_EQ(h.panel.Text(ids::kReadButton), Shipped("chinese", "readsetting"));
    EXPECT_EQ(h.panel.Text(ids::kAdvancedGroup), Shipped("chinese", "advancedPara"));
    EXPECT_TRUE(h.panel.IsMenuChecked(ids::kCmdChinese));
    EXPECT_FALSE(h.panel.IsMenuChecked(ids::kCmdEnglish));
    EXPECT_EQ(h.panel.FontFlag(), 1);
    EXPECT_EQ(h.panel.ListItem(ids::kRunModeList, 0), "正转带刹车");
    // The list has its Chinese items, but with no ESC no parameter was decoded, so nothing is
    // selected.
    EXPECT_EQ(h.panel.ListSelection(ids::kRunModeList), -1);
}

// A session started from a language file already read works on that file:
// its texts, its lang_sel, and its path when the choice is stored.
TEST(LanguageSwitch, SessionStartedFromAFileAlreadyRead) {
    // Declared before the harness so that the folder is destroyed after the session that works on
    // the file in it.
    test::TempFolder other;
    const std::string file = other.File("language.ini");
    // Both names differ from the shipped ones, so a title taken from the harness's own
    // language.ini would fail. With lang_sel=1 the session must come up in Chinese without a
    // switch.
    test::WriteBytes(file, "[set]\nlang_sel=1\n[english]\nProName=Other tool\n"
                           "[chinese]\nProName=别的工具\n");
    LanguageFile read;
    read.SetBaseFolder(other.Path());
    read.Reload();

    SessionHarness h;
    h.box.DetachEsc();
    h.startLanguage = read;
    h.Start();
    EXPECT_EQ(h.panel.WindowTitle(), "别的工具");
    EXPECT_EQ(h.session.Texts().Path(), file);

    // Goes to English and back, since a single switch would not show that the texts of both
    // sections and both stored values belong to this file.
    h.session.ChooseLanguage(0);
    EXPECT_EQ(h.panel.WindowTitle(), "Other tool");
    EXPECT_EQ(ini::ReadInt(file, "set", "lang_sel", -1), 0);
    h.session.ChooseLanguage(1);
    EXPECT_EQ(h.panel.WindowTitle(), "别的工具");
    EXPECT_EQ(ini::ReadInt(file, "set", "lang_sel", -1), 1);
    EXPECT_EQ(ini::ReadInt(IniPath(h), "set", "lang_sel", -1), 0);  // the harness's own file untouched
    EXPECT_EQ(read.Text("ProName"), "Other tool");  // the session changed its copy only
}

TEST(LanguageSwitch, WithAnEscTheParametersAreReadAgain) {
    SessionHarness h(EscWithKind(2));
    ASSERT_TRUE(h.Connect());
    const int motorTiming = h.panel.ListSelection(ids::kMotorTimingList);
    // Without a real selection here the comparisons below would also hold for -1 against -1.
    ASSERT_GE(motorTiming, 0);
    // Connecting has already read the parameters, so the read caused by the switch is counted from
    // this value.
    const int readsBefore = h.box.EscState().paramReads;
    h.ClearSent();

    h.session.ChooseLanguage(1);
    // No tick has run since the switch: ChooseLanguage itself sends the read command, and nothing
    // besides it.
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].bytes, std::vector<std::uint8_t>{CMD_READ_PARAMS});
    EXPECT_EQ(h.Step(), ExchangeStep::ParamRead);
    EXPECT_TRUE(h.timers.IsRunning(TIMER_EXCHANGE));
    // Refilled, not yet decoded: the list keeps its position across the refill.
    EXPECT_EQ(h.panel.ListSelection(ids::kMotorTimingList), motorTiming);

    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.box.EscState().paramReads, readsBefore + 1);
    // The same position as before, but now set from the ESC's fresh reply and not merely kept
    // across the refill.
    EXPECT_EQ(h.panel.ListSelection(ids::kMotorTimingList), motorTiming);
    EXPECT_EQ(h.panel.Text(ids::kRunModeLabel), Shipped("chinese", "runmodeLab"));
}

// A switch while the ESC's version is still awaited: the read that follows
// it fills the lists in the new language, and the ESC is not taken for one
// of an unknown kind 0.
TEST(LanguageSwitch, BeforeTheVersionIsInTheComingReadFillsTheLists) {
    for (const bool duringQuery : {false, true}) {
        SCOPED_TRACE(duringQuery ? "during the version query" : "before the version query");
        SessionHarness h(EscWithKind(2));
        h.Start();
        // Stops at one of two moments: as soon as the ESC is reported connected, or once the
        // version query is the current step.
        ASSERT_TRUE(h.RunUntil([&] {
            return duringQuery ? h.Step() == ExchangeStep::VersionQuery : h.State().escConnected;
        }));
        // Proves the switch comes early enough: the kind is still 0 because no version has been
        // decoded. After the run below it must be 2.
        ASSERT_EQ(h.State().kind, 0);
        h.session.ChooseLanguage(1);
        ASSERT_TRUE(h.RunUntil([&] { return h.State().paramsLoaded && h.Step() == ExchangeStep::Polling; }));
        EXPECT_EQ(h.State().kind, 2);
        EXPECT_GE(h.panel.ListSelection(ids::kMotorTimingList), 0);
        EXPECT_EQ(h.panel.Text(ids::kRunModeLabel), Shipped("chinese", "runmodeLab"));
        EXPECT_EQ(h.panel.Text(ids::kEscVersionField), "V1.05_120309");
    }
}

TEST(LanguageSwitch, AirKindTakesItsChineseParameterTexts) {
    SessionHarness h(EscWithKind(4));
    ASSERT_TRUE(h.Connect());
    h.session.ChooseLanguage(1);
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.panel.WindowTitle(), Shipped("chinese", "ProName"));
    EXPECT_EQ(h.panel.Text(ids::kSendButton), Shipped("chinese", "sendsetting"));
    // For kind 4 the parameter labels come from the section air_field_C, while the title and the
    // buttons still come from the chinese section.
    EXPECT_EQ(h.panel.Text(ids::kMotorTimingLabel), Shipped("air_field_C", "motortimingLab"));
    EXPECT_EQ(h.panel.Text(ids::kBecLabel), Shipped("air_field_C", "Airbec"));
    EXPECT_GE(h.panel.ListSelection(ids::kBecList), 0);
}

TEST(LanguageSwitch, ChoosingTheCheckedLanguageDoesNothing) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    // The first pass repeats English, the language at start. The second switches to Chinese first
    // and lets that read finish, so that the choice under test is again a repeat.
    for (std::uint8_t lang : {0, 1}) {
        if (lang == 1) h.session.ChooseLanguage(1);
        ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
        SCOPED_TRACE(static_cast<int>(lang));
        const std::string fileBefore = test::ReadBytes(IniPath(h));
        h.view.ClearLog();
        h.ClearSent();
        h.session.ChooseLanguage(lang);
        EXPECT_EQ(test::ReadBytes(IniPath(h)), fileBefore);
        // The log shows texts being set even when the words are the same, which comparing captions
        // would miss.
        EXPECT_TRUE(h.view.TextsOf(ids::kReadButton).empty());
        EXPECT_TRUE(h.view.TextsOf(ids::kMotorTimingLabel).empty());
        EXPECT_TRUE(h.sent.empty());
        EXPECT_EQ(h.Step(), ExchangeStep::Polling);
    }
}

TEST(LanguageSwitch, LangSelTwoMeansChineseFontWithEnglishTexts) {
    SessionHarness h;
    // Has to be stored before Start, which reads the language file.
    ASSERT_TRUE(ini::WriteString(IniPath(h), "set", "lang_sel", "2"));
    h.Start();
    EXPECT_EQ(h.panel.FontFlag(), 1);  // the Chinese face
    EXPECT_EQ(h.panel.WindowTitle(), Shipped("english", "ProName"));
    EXPECT_TRUE(h.panel.IsMenuChecked(ids::kCmdEnglish));
    EXPECT_FALSE(h.panel.IsMenuChecked(ids::kCmdChinese));
    h.session.ChooseLanguage(0);  // English is checked: nothing
    // The stored 2 is not turned into 0: a choice that is already checked returns before anything
    // is written. Chinese is not checked, so the next choice does replace the 2 with 1.
    EXPECT_EQ(ini::ReadInt(IniPath(h), "set", "lang_sel", -1), 2);
    h.session.ChooseLanguage(1);
    EXPECT_EQ(ini::ReadInt(IniPath(h), "set", "lang_sel", -1), 1);
    EXPECT_EQ(h.panel.WindowTitle(), Shipped("chinese", "ProName"));
}

TEST(LanguageSwitch, MissingFileGivesEmptyTextsAndIsCreatedBySwitching) {
    SessionHarness h;
    std::filesystem::remove(IniPath(h));
    h.Start();
    EXPECT_EQ(h.panel.WindowTitle(), "");
    EXPECT_EQ(h.panel.MenuCaption(0, -1), "");
    // An empty text still gives the list one item, which is itself empty, not a list without
    // items.
    EXPECT_EQ(h.panel.ListItems(ids::kMotorTimingList), std::vector<std::string>{""});
    EXPECT_TRUE(h.panel.IsMenuChecked(ids::kCmdEnglish));
    h.session.ChooseLanguage(1);
    // The whole file is compared: storing the choice creates just the set section, with no
    // captions. That is why the title is still empty after the switch, though the check mark has
    // moved.
    EXPECT_EQ(test::ReadBytes(IniPath(h)), "[set]\nlang_sel=1\n");
    EXPECT_TRUE(h.panel.IsMenuChecked(ids::kCmdChinese));
    EXPECT_EQ(h.panel.WindowTitle(), "");
}

TEST(LanguageSwitch, FailedWriteKeepsTheLanguageButReappliesTexts) {
    SessionHarness h;
    // A UTF-16 file with an odd byte count is read but never rewritten.
    std::string bytes = "\xFF\xFE";
    // A zero byte after each ASCII character makes it a little-endian UTF-16 unit, matching the
    // byte order mark above.
    for (char c : std::string("[set]\r\nlang_sel=0\r\n[chinese]\r\nProName=X\r\n")) {
        bytes += c;
        bytes += '\0';
    }
    // The mark and 41 characters make 84 bytes; this one brings the count to 85, which is odd.
    bytes += 'x';
    test::WriteBytes(IniPath(h), bytes);
    h.Start();
    h.view.ClearLog();
    h.session.ChooseLanguage(1);
    EXPECT_EQ(test::ReadBytes(IniPath(h)), bytes);
    // The check mark stays with the language that is still stored, so the menu and the file agree
    // after the failed write.
    EXPECT_TRUE(h.panel.IsMenuChecked(ids::kCmdEnglish));
    EXPECT_FALSE(h.panel.IsMenuChecked(ids::kCmdChinese));
    EXPECT_EQ(h.view.TextsOf(ids::kReadButton).size(), 1u);  // captions applied again
}

TEST(LanguageSwitch, FirmwareUpdateUnderWayIsNotCutShort) {
    SessionHarness h;
    ASSERT_TRUE(h.Connect());
    const std::string image = h.WriteTempFile("fw.bin", test::FirmwareLikeBytes(1025));
    ASSERT_EQ(h.UpdateFromFile(image), CommandResult::Started);
    // Waits for an acknowledged block so that the switch falls inside the transfer and not before
    // it.
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().blocksAcked >= 1; }));
    const ExchangeStep step = h.Step();
    h.session.ChooseLanguage(1);
    // With an ESC connected a switch would otherwise move the step to ParamRead, and the update
    // would lose its place. The captions change all the same.
    EXPECT_EQ(h.Step(), step);
    EXPECT_EQ(h.panel.WindowTitle(), Shipped("chinese", "ProName"));
    ASSERT_TRUE(h.RunUntil([&] { return h.box.EscState().updated; }));
    // Checked besides updated, so that an update broken off and then completed on another attempt
    // would not pass.
    EXPECT_FALSE(h.box.EscState().abandoned);
}

}  // namespace
}  // namespace quorvex
