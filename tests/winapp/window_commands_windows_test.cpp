// The Win32 window driven by messages, as a user's clicks, list choices
// and keys reach it: each button, menu entry and toolbar picture reaches
// its command, Enter never closes the window, and closing it during an
// update asks first.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "app/presenter/about_texts.h"
#include "app/presenter/toolbar_buttons.h"
#include "app/presenter/window_presenter.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "support/firmware_like.h"
#include "win_rig_windows.h"
#include "winapp/outcome_strip_windows.h"
#include "winapp/toolbar_windows.h"
#include "winapp/win32_control_view_windows.h"
#include "winapp/win32_dialog_host_windows.h"

using namespace quorvex;

namespace {

// Starts an update of a 3000-byte image and ticks until its bar shows.
bool StartUpdate(test::WinRig& rig) {
    const std::string path = rig.folder.File("image.hgm");
    test::WriteBytes(path, test::FirmwareLikeImage(3000));
    // The file name is set before the click, because the click's handler asks for it before Click
    // returns.
    rig.window->Host().SetNextFileName(path);
    rig.Click(ids::kUpdateButton);
    // Gives up after 200 ticks; the caller learns from the return value whether an update is
    // really running.
    for (int i = 0; i < 200 && !rig.window->View().IsVisible(ids::kProgressBar); ++i) rig.ExchangeTicks(1);
    return rig.window->GetSession().UpdateUnderWay();
}

// Ticks until the engine polls again after a write and its read-back.
void Settle(test::WinRig& rig) {
    for (int i = 0; i < 200; ++i) {
        // Comes on top of the period ExchangeTicks adds, so each round moves the clock by 100 ms
        // plus one exchange period.
        rig.clock.Advance(100);
        rig.ExchangeTicks(1);
        // ConnectEsc has already caused the first read, so the second is the read-back after the
        // write. Ready alone is not enough, as the session may still be in that mode before the
        // write begins. After 200 rounds it returns anyway and leaves the failure to the caller's
        // checks.
        if (rig.window->GetSession().Mode() == SessionMode::Ready && rig.box.EscState().paramReads >= 2) return;
    }
}

// GetMenuState gives -1 for a command the menu does not have, so a missing entry counts as not
// enabled.
bool MenuEnabled(test::WinRig& rig, int command) {
    const UINT state = GetMenuState(rig.window->View().Menu(), UINT(command), MF_BYCOMMAND);
    return state != UINT(-1) && (state & MF_GRAYED) == 0;
}

}  // namespace

TEST(WindowCommands, ReadButtonReadsTheEscAgain) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    // Connecting has read the parameters already, so the test compares with this count and not
    // with zero.
    const int reads = rig.box.EscState().paramReads;
    rig.Click(ids::kReadButton);
    rig.ExchangeTicks(10);
    EXPECT_GT(rig.box.EscState().paramReads, reads);
    EXPECT_TRUE(rig.box.EscState().paramWrites.empty());
}

TEST(WindowCommands, SendButtonWritesTheChosenListPosition) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    const int before = rig.window->View().ListSelection(ids::kBrakeList);
    // Picks a position that differs from the current one, so the choice is a real change: 0
    // becomes 1, and 3 would become 0.
    const int chosen = before == 0 ? 1 : 0;
    rig.Choose(ids::kBrakeList, chosen);
    EXPECT_TRUE(rig.window->Presenter().HasUnsentChanges());
    rig.Click(ids::kSendButton);
    Settle(rig);
    // Exactly one write is expected: none would mean that Send was lost, two that it was sent
    // twice.
    ASSERT_EQ(rig.box.EscState().paramWrites.size(), 1u);
    EXPECT_FALSE(rig.window->Presenter().HasUnsentChanges());
    EXPECT_EQ(rig.window->View().ListSelection(ids::kBrakeList), chosen);  // as read back
}

TEST(WindowCommands, UpdateButtonAsksForTheImageAndSendsIt) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    ASSERT_TRUE(StartUpdate(rig));
    // Guards the back() below, which needs at least one request.
    ASSERT_FALSE(rig.window->Host().FileRequests().empty());
    EXPECT_FALSE(rig.window->Host().FileRequests().back().save);
    EXPECT_TRUE(IsWindowVisible(rig.Control(ids::kProgressBar)));
    // Every command that would talk to the ESC is greyed meanwhile.
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kUpdateButton})
        EXPECT_FALSE(IsWindowEnabled(rig.Control(id))) << id;
    // These commands exist both in the menu and on the toolbar, and the two are greyed separately,
    // so both are checked.
    for (int id : {ids::kCmdRestore, ids::kCmdExportData, ids::kCmdImportData}) {
        EXPECT_FALSE(MenuEnabled(rig, id)) << id;
        EXPECT_FALSE(rig.window->GetToolbar().IsEnabled(id)) << id;
    }
    // Exit stays usable during an update; closing then asks first, as the CloseDuringUpdate cases
    // check.
    EXPECT_TRUE(MenuEnabled(rig, ids::kCmdExit));
    // Runs until the update ends, with a limit so that a stuck one fails the checks below and does
    // not hang the test.
    for (int i = 0; i < 3000 && rig.window->GetSession().UpdateUnderWay(); ++i) rig.ExchangeTicks(1);
    EXPECT_TRUE(rig.box.EscState().updated);
    EXPECT_TRUE(IsWindowEnabled(rig.Control(ids::kReadButton)));
}

class CloseDuringUpdate : public ::testing::TestWithParam<int> {};  // 0 close box, 1 Esc, 2 Exit

// Tries to close the window twice in the same way. The first question is answered No, and the
// update must go on untouched; the second is answered Yes, and the window must close, the update
// be abandoned and the box be released.
TEST_P(CloseDuringUpdate, AsksAndStopsOnlyOnYes) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    ASSERT_TRUE(StartUpdate(rig));
    // Counted once the update runs, so messages shown before it do not disturb the exact count at
    // the end.
    const std::size_t shown = rig.window->Host().Messages().size();
    const auto close = [&] {
        if (GetParam() == 0) {
            SendMessageW(rig.window->Handle(), WM_CLOSE, 0, 0);
        } else if (GetParam() == 1) {
            // Key sends to whatever control has the focus, so the focus must first be on one of
            // this window's controls.
            SetFocus(rig.Control(ids::kMotorTimingList));
            rig.Key(VK_ESCAPE);
        } else {
            rig.Command(ids::kCmdExit);
        }
        rig.Pump();
    };
    // The rig answers yes to every box by default, so the No has to be set before the close that
    // asks.
    rig.window->Host().SetNextAnswer(false);
    close();
    ASSERT_FALSE(rig.window->Closed());
    EXPECT_TRUE(rig.window->GetSession().UpdateUnderWay());
    EXPECT_FALSE(rig.box.EscState().abandoned);
    // A few more ticks show that the update carries on after the No, and was not merely still
    // marked as running.
    rig.ExchangeTicks(4);
    EXPECT_TRUE(rig.window->GetSession().UpdateUnderWay());

    rig.window->Host().SetNextAnswer(true);
    close();
    EXPECT_TRUE(rig.window->Closed());
    EXPECT_TRUE(rig.box.EscState().abandoned);
    ASSERT_EQ(rig.window->Host().Messages().size(), shown + 2);  // the two questions, nothing else
    // The window object outlives its closing, since the rig owns it, so its session can still be
    // asked for the text.
    EXPECT_EQ(rig.window->Host().Messages().back().text, rig.window->GetSession().LanguageText("stopUpdateAsk"));
    EXPECT_FALSE(rig.box.IsOpenByTool());
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringUpdate, ::testing::Values(0, 1, 2));

TEST(WindowCommands, EscWithUnsentChangesAsksBeforeTheyGo) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    // Takes a position other than the current one, so that there is an unsent change to ask about.
    rig.Choose(ids::kBrakeList, rig.window->View().ListSelection(ids::kBrakeList) == 0 ? 1 : 0);
    rig.window->Host().SetNextAnswer(false);
    SetFocus(rig.Control(ids::kBrakeList));
    rig.Key(VK_ESCAPE);
    ASSERT_FALSE(rig.window->Closed());
    EXPECT_EQ(rig.window->Host().Messages().back().text, rig.window->Presenter().CloseQuestion());
    rig.window->Host().SetNextAnswer(true);
    // The focus needs no second SetFocus, because the refused close left the window and its
    // focused list in place.
    rig.Key(VK_ESCAPE);
    EXPECT_TRUE(rig.window->Closed());
}

TEST(WindowCommands, EnterInACalculatorFieldAppliesItAndKeepsTheWindow) {
    sim::EscConfig air;
    air.kind = 1;  // the calculator of the air kinds
    test::WinRig rig(air);
    ASSERT_TRUE(rig.ConnectEsc());
    ASSERT_TRUE(rig.window->View().IsVisible(ids::kCellsField));
    SetFocus(rig.Control(ids::kCellsField));
    // Puts the text in directly, without key messages, so it stays as typed until Enter applies
    // it.
    SetWindowTextW(rig.Control(ids::kCellsField), L"999");
    rig.Key(VK_RETURN);
    ASSERT_FALSE(rig.window->Closed());
    // Kept within the spin's range, as a click of its buttons keeps it.
    const SpinSpec* cells = FindSpin(ids::kCellsSpin);
    ASSERT_NE(cells, nullptr);
    // 999 lies above the spin's range, so the field must come back with the range's upper end.
    EXPECT_EQ(rig.Text(ids::kCellsField), std::to_string(cells->high));
}

TEST(WindowCommands, EnterOnAButtonClicksItAndInAListMovesOn) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    SetFocus(rig.Control(ids::kMotorTimingList));
    rig.Key(VK_RETURN);
    ASSERT_FALSE(rig.window->Closed());
    // In a list Enter acts like Tab and goes to the next control of the grid.
    EXPECT_EQ(GetFocus(), rig.Control(ids::kStartAccList));
    const int reads = rig.box.EscState().paramReads;
    // On a button Enter must do what a click does, so a further parameter read is the proof.
    SetFocus(rig.Control(ids::kReadButton));
    rig.Key(VK_RETURN);
    rig.ExchangeTicks(10);
    ASSERT_FALSE(rig.window->Closed());
    EXPECT_GT(rig.box.EscState().paramReads, reads);
}

TEST(WindowCommands, UpAndDownInACalculatorFieldStepItsSpin) {
    sim::EscConfig air;
    air.kind = 1;
    test::WinRig rig(air);
    ASSERT_TRUE(rig.ConnectEsc());
    const std::string before = rig.Text(ids::kPoleField);
    SetFocus(rig.Control(ids::kPoleField));
    rig.Key(VK_UP);
    const std::string up = rig.Text(ids::kPoleField);
    // The pole count the window starts with must leave room for a step up, or the text would stay
    // the same; Down must then undo exactly that step.
    EXPECT_NE(up, before);
    rig.Key(VK_DOWN);
    EXPECT_EQ(rig.Text(ids::kPoleField), before);
}

TEST(WindowCommands, SpinButtonClicksReachThePresenter) {
    sim::EscConfig air;
    air.kind = 1;
    test::WinRig rig(air);
    ASSERT_TRUE(rig.ConnectEsc());
    const std::string before = rig.Text(ids::kPoleField);
    // An up-down control sends UDN_DELTAPOS to its parent when its position is about to change.
    // The message is built by hand here, with iDelta 1 for a single step.
    NMUPDOWN change{};
    change.hdr.hwndFrom = rig.Control(ids::kPoleSpin);
    change.hdr.idFrom = UINT_PTR(ids::kPoleSpin);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = 1;
    SendMessageW(rig.window->Handle(), WM_NOTIFY, WPARAM(ids::kPoleSpin), reinterpret_cast<LPARAM>(&change));
    // No Pump is needed before this, because SendMessageW returns only after the window has
    // handled the notification.
    EXPECT_NE(rig.Text(ids::kPoleField), before);
}

struct MenuCase {
    int top, position;  // the entry the user picks: its menu and its place there
    bool fileRequest;
    // Compared only when fileRequest is true: true for a save dialog, false for an open one.
    bool save;
    int languageShown;  // the language the panel shows after it: 0 English, 1 Chinese
};

class MenuCommand : public ::testing::TestWithParam<MenuCase> {};

// The entry is picked where the user sees it; the id it sends is its own.
TEST_P(MenuCommand, ReachesItsCommand) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    const MenuCase& pick = GetParam();
    // Looks up the id by place, so {0, 1} means the second entry of the first menu. GetMenuItemID
    // gives -1 for a place that does not exist or opens a submenu, and the check below stops
    // there.
    const UINT id = GetMenuItemID(rig.window->View().TopMenu(pick.top), pick.position);
    ASSERT_NE(id, UINT(-1));
    const std::size_t files = rig.window->Host().FileRequests().size();
    rig.Command(int(id));
    // Entries without a file dialog must leave the count as it was, so the language entries also
    // prove that they ask for no file.
    ASSERT_EQ(rig.window->Host().FileRequests().size(), files + (pick.fileRequest ? 1 : 0));
    if (pick.fileRequest) {
        EXPECT_EQ(rig.window->Host().FileRequests().back().save, pick.save);
    }
    // The font stands for the language shown. The window starts in English, so the English entry
    // must leave it so and only the Chinese one changes it.
    EXPECT_EQ(rig.window->View().ChineseFont(), pick.languageShown == 1);
}

INSTANTIATE_TEST_SUITE_P(FileMenu, MenuCommand,
                         ::testing::Values(MenuCase{0, 0, true, true, 0},     // Export Data
                                           MenuCase{0, 1, true, false, 0},    // Import Data
                                           MenuCase{0, 2, false, false, 0},   // English
                                           MenuCase{0, 3, false, false, 1}));  // Chinese

TEST(WindowCommands, ExitInTheFileMenuClosesTheWindow) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    // Position 4 comes right after the entries at 0 to 3 that the cases above pick.
    rig.Command(int(GetMenuItemID(rig.window->View().TopMenu(0), 4)));
    EXPECT_TRUE(rig.window->Closed());
}

TEST(WindowCommands, RestoreInTheOperationMenuWritesTheKindsDefaults) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    // The first entry of the second menu. The rig's default yes would also accept a question asked
    // on the way.
    rig.Command(int(GetMenuItemID(rig.window->View().TopMenu(1), 0)));
    Settle(rig);
    EXPECT_EQ(rig.box.EscState().paramWrites.size(), 1u);
}

TEST(WindowCommands, ToolbarPicturesCarryTheirCommands) {
    test::WinRig rig;
    HWND toolbar = rig.window->GetToolbar().Handle();
    // The count is checked first, because the loop below pairs button i with entry i of
    // ToolbarButtons().
    ASSERT_EQ(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0), LRESULT(ToolbarButtons().size()));
    EXPECT_EQ(rig.window->GetToolbar().PictureCount(), int(ToolbarButtons().size()));
    for (std::size_t i = 0; i < ToolbarButtons().size(); ++i) {
        TBBUTTON button{};
        // TB_GETBUTTON takes a position and not a command id, so this also checks the order of the
        // pictures.
        ASSERT_TRUE(SendMessageW(toolbar, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, ToolbarButtons()[i].command);
        EXPECT_FALSE(rig.window->GetToolbar().Tip(button.idCommand).empty());
    }
    // A click on a picture arrives as the toolbar's WM_COMMAND.
    ASSERT_TRUE(rig.ConnectEsc());
    const std::size_t files = rig.window->Host().FileRequests().size();
    // The toolbar's handle in lParam is what sets this apart from a menu command, which carries 0
    // there.
    SendMessageW(rig.window->Handle(), WM_COMMAND, MAKEWPARAM(ids::kCmdExportData, BN_CLICKED),
                 reinterpret_cast<LPARAM>(toolbar));
    rig.Pump();
    EXPECT_EQ(rig.window->Host().FileRequests().size(), files + 1);
}

TEST(WindowCommands, AboutShowsTheMakersWordsAndEnds) {
    test::WinRig rig;
    std::string product, version;
    // Has to be set before the command: the dialog is modal, so Command returns only after this
    // callback has read the texts and ended the box.
    rig.window->SetAboutSeen([&](HWND box) {
        product = test::WindowTextOf(GetDlgItem(box, 1060));
        version = test::WindowTextOf(GetDlgItem(box, 1062));
        EndDialog(box, IDOK);
    });
    rig.Command(ids::kCmdAbout);
    EXPECT_EQ(product, kProductName);
    EXPECT_NE(version.find(QUORVEX_VERSION), std::string::npos);
    // Once the dialog has ended, the window must not keep its handle.
    EXPECT_EQ(rig.window->AboutBox(), nullptr);
}

TEST(WindowCommands, HelpOpensTheFilledPageOrSaysItIsMissing) {
    test::WinRig rig;
    std::string opened;
    // Takes the place of the real opener, so the page's path is recorded and nothing is opened on
    // the screen.
    rig.window->SetHelpOpener([&](const std::string& page) { opened = page; });
    rig.Command(ids::kCmdHelp);
    ASSERT_FALSE(opened.empty());
    const std::string page = test::ReadBytes(opened);
    EXPECT_NE(page.find("<html"), std::string::npos);
    // A {history} still in the page would mean that its placeholder was not filled in.
    EXPECT_EQ(page.find("{history}"), std::string::npos);

    // The second rig's folder gets no help files, so the command can only report the page as
    // missing.
    test::WinRig bare(sim::EscConfig{}, false);
    // Emptied so that the path from the first rig cannot pass for an opened page below.
    opened.clear();
    bare.window->SetHelpOpener([&](const std::string& shown) { opened = shown; });
    bare.Command(ids::kCmdHelp);
    EXPECT_TRUE(opened.empty());
    ASSERT_FALSE(bare.window->Host().Messages().empty());
    EXPECT_NE(bare.window->Host().Messages().back().text.find("help_en.html"), std::string::npos);
}

TEST(WindowCommands, FocusIsOnTheFirstListAfterACommand) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    // The focus starts on the button, so finding it on the list afterwards shows that the command
    // moved it.
    SetFocus(rig.Control(ids::kReadButton));
    rig.Click(ids::kReadButton);
    EXPECT_EQ(GetFocus(), rig.Control(ids::kMotorTimingList));
}

TEST(WindowCommands, TabMovesAlongTheGrid) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    // Two steps from a known start check that Tab goes on from the control it reached, and not
    // twice from the same one.
    SetFocus(rig.Control(ids::kMotorTimingList));
    rig.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), rig.Control(ids::kStartAccList));
    rig.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), rig.Control(ids::kRunModeList));
    ASSERT_FALSE(rig.window->Closed());
}
