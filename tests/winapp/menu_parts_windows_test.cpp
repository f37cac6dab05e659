// The Win32 window's menu parts in the whole window against the simulated
// ESC: each entry carries its WM_COMMAND id, its caption follows the
// language, and the dialogs it opens are driven by messages, as a user
// would answer them.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/presenter/window_presenter.h"
#include "base/file_path.h"
#include "files/named_sets.h"
#include "panel/control_ids.h"
#include "protocol/session.h"
#include "sim/sim_esc.h"
#include "win_rig_windows.h"
#include "winapp/choice_dialog_windows.h"
#include "winapp/dialog_driver_windows.h"
#include "winapp/history_list_dialog_windows.h"
#include "winapp/menu_entries_windows.h"
#include "winapp/name_dialog_windows.h"
#include "winapp/outcome_strip_windows.h"
#include "winapp/wide_text_windows.h"
#include "winapp/win32_control_view_windows.h"
#include "winapp/win32_dialog_host_windows.h"

namespace quorvex::test {
namespace {

constexpr std::size_t kBrakeByte = 3;

// The sets of the user's folder, which the window's tests share, gone.
void RemoveSets() {
    std::string error;
    for (const NamedSetEntry& set : ListNamedSets(NamedSetsFolder())) DeleteNamedSet(NamedSetsFolder(), set.name, error);
}

class MenuPartsTest : public ::testing::Test {
protected:
    void SetUp() override { RemoveSets(); }
    void TearDown() override { RemoveSets(); }

    HMENU Menu(int top) { return rig.window->View().TopMenu(top); }
    Session& session() { return rig.window->GetSession(); }
    bool TicksUntil(const std::function<bool()>& done, int maxTicks = 3000) {
        for (int i = 0; i < maxTicks && !done(); ++i) rig.ExchangeTicks(1);
        return done();
    }
    bool Polling() {
        const EngineState& s = session().State();
        return s.escConnected && s.paramsLoaded && s.exchangeStep == ExchangeStep::Polling;
    }
    // Sends the panel with brake force item brake and waits for its read-back.
    bool SendBrake(int brake) {
        rig.Choose(ids::kBrakeList, brake);
        const int serial = session().LastWriteCheck().serial;
        rig.Click(ids::kSendButton);
        return TicksUntil([&] { return session().LastWriteCheck().serial == serial + 1 && Polling(); });
    }
    // Saves the panel as set name through the name dialog.
    void SaveAs(const std::wstring& name) {
        DialogDriver driver({[name](HWND d) {
            TypeText(d, win::kNameFieldId, name);
            ClickButton(d, IDOK);
        }});
        rig.Command(ids::kCmdSaveSet);
        EXPECT_FALSE(driver.GaveUp());
    }

    WinRig rig;
};

TEST_F(MenuPartsTest, EntriesCarryTheirIdsAboveExitAndFollowTheLanguage) {
    // File: the sets between separators, Exit still last.
    HMENU file = Menu(0);
    const int count = GetMenuItemCount(file);
    ASSERT_GE(count, 7);
    const UINT tail[] = {0, ids::kCmdSaveSet, ids::kCmdApplySet, ids::kCmdDeleteSet, ids::kCmdEachEsc, 0, ids::kCmdExit};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GetMenuItemID(file, count - 7 + i), tail[i]) << i;
    HMENU operation = Menu(1);
    const int ops = GetMenuItemCount(operation);
    EXPECT_EQ(GetMenuItemID(operation, ops - 2), UINT(ids::kCmdUndo));
    EXPECT_EQ(GetMenuItemID(operation, ops - 1), UINT(ids::kCmdHistory));
    EXPECT_EQ(GetMenuItemID(Menu(2), GetMenuItemCount(Menu(2)) - 1), UINT(ids::kCmdSaveReport));
    EXPECT_EQ(win::EntryCaption(file, ids::kCmdSaveSet), "&Save Set\u2026");
    EXPECT_EQ(win::EntryCaption(file, ids::kCmdEachEsc), "&Write this set to each ESC connected next");
    EXPECT_EQ(win::EntryCaption(operation, ids::kCmdUndo), "&Undo Last Write\tCtrl+Z");
    EXPECT_EQ(win::EntryCaption(operation, ids::kCmdHistory), "Write &History...");
    EXPECT_EQ(win::EntryCaption(Menu(2), ids::kCmdSaveReport), "Save a &Report\u2026");
    rig.Command(ids::kCmdChinese);
    EXPECT_EQ(win::EntryCaption(file, ids::kCmdApplySet), "应用参数组(&A)…");
    EXPECT_EQ(win::EntryCaption(file, ids::kCmdDeleteSet), "删除参数组(&D)");
    EXPECT_EQ(win::EntryCaption(Menu(2), ids::kCmdSaveReport), "保存报告(&R)…");
}

TEST_F(MenuPartsTest, SaveSetKeepsThePanelUnderTheNameTyped) {
    ASSERT_TRUE(rig.ConnectEsc());
    rig.Choose(ids::kBrakeList, 1);  // shown, not sent
    SaveAs(L"赛道");
    StoredSet stored;
    std::string error;
    ASSERT_TRUE(ReadNamedSet(NamedSetsFolder(), "赛道", stored, error)) << error;
    EXPECT_EQ(stored.reply.at(kBrakeByte), 1);
    EXPECT_TRUE(rig.box.EscState().paramWrites.empty());
    EXPECT_EQ(rig.window->Strip().Text(), "Saved set '赛道'.");
}

// Apply: the entry chosen in the list is written; Delete asks with No the
// default, so that Enter keeps the set.
TEST_F(MenuPartsTest, ApplyWritesTheEntryChosenAndDeleteAsksNoFirst) {
    ASSERT_TRUE(rig.ConnectEsc());
    rig.window->Host().SetAnswerAll(false);  // the real boxes, driven below
    rig.Choose(ids::kBrakeList, 1);
    SaveAs(L"club");
    rig.Choose(ids::kBrakeList, 6);
    SaveAs(L"race");
    rig.Choose(ids::kBrakeList, 4);

    std::vector<std::wstring> offered;
    DialogDriver apply({[&](HWND d) {
        HWND list = GetDlgItem(d, win::kChoiceListId);
        for (int i = 0; i < int(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) {
            wchar_t text[256] = L"";
            SendMessageW(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            offered.push_back(text);
        }
        SendMessageW(list, WM_KEYDOWN, VK_DOWN, 1);  // race
        ClickButton(d, IDOK);
    }});
    rig.Command(ids::kCmdApplySet);
    EXPECT_FALSE(apply.GaveUp());
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1].rfind(L"race — kind 2 (car), saved ", 0), 0u) << win::Narrow(offered[1]);
    ASSERT_TRUE(TicksUntil([&] { return session().LastWriteCheck().serial == 1 && Polling(); }));
    EXPECT_EQ(rig.box.EscState().params[kBrakeByte], 6);

    int defaultButton = 0;
    std::wstring question;
    DialogDriver keep({[](HWND d) { ClickButton(d, IDOK); },  // club, the first entry
                       [&](HWND d) {
                           defaultButton = DefaultButton(d);
                           question = MessageText(d);
                           PressKey(d, VK_RETURN);
                       }});
    rig.Command(ids::kCmdDeleteSet);
    EXPECT_EQ(keep.Done(), 2u);
    EXPECT_FALSE(keep.GaveUp());
    EXPECT_EQ(defaultButton, IDNO);
    EXPECT_EQ(question, L"Delete set 'club'?");
    EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(NamedSetPath(NamedSetsFolder(), "club"))));

    DialogDriver remove({[](HWND d) { ClickButton(d, IDOK); }, [](HWND d) { ClickButton(d, IDYES); }});
    rig.Command(ids::kCmdDeleteSet);
    EXPECT_FALSE(remove.GaveUp());
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(NamedSetPath(NamedSetsFolder(), "club"))));
    EXPECT_EQ(rig.window->Strip().Text(), "Deleted set 'club'.");
}

// The history list's Write Back asks first, No the default: Enter sends
// nothing, Yes writes the entry back.
TEST_F(MenuPartsTest, HistoryWriteBackAsksWithNoTheDefault) {
    ASSERT_TRUE(rig.ConnectEsc());
    rig.window->Host().SetAnswerAll(false);
    ASSERT_TRUE(SendBrake(2));
    EXPECT_TRUE(win::EntryEnabled(Menu(1), ids::kCmdUndo));
    EXPECT_TRUE(win::EntryEnabled(Menu(1), ids::kCmdHistory));
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    std::wstring firstWrite;
    const auto chooseNewest = [&](HWND d) {
        HWND list = GetDlgItem(d, win::kHistoryListId);
        SendMessageW(list, WM_KEYDOWN, VK_DOWN, 1);  // the keyboard's selection: the newest row
        wchar_t text[128] = L"";
        LVITEMW item{};
        item.iSubItem = 1;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
        firstWrite = text;
        ClickButton(d, win::kWriteBackId);
    };
    int defaultButton = 0;
    std::wstring question;
    DialogDriver no({chooseNewest, [&](HWND d) {
                         defaultButton = DefaultButton(d);
                         question = MessageText(d);
                         PressKey(d, VK_RETURN);
                     }});
    rig.Command(ids::kCmdHistory);
    EXPECT_EQ(no.Done(), 2u);
    EXPECT_FALSE(no.GaveUp());
    EXPECT_EQ(firstWrite, L"Send Setting");
    EXPECT_EQ(defaultButton, IDNO);
    EXPECT_NE(question.find(L"On the ESC this changes: Brake Force 37.5% → 62.5%."), std::wstring::npos)
        << win::Narrow(question);
    rig.ExchangeTicks(50);
    EXPECT_EQ(rig.box.EscState().paramWrites.size(), writes);

    DialogDriver yes({chooseNewest, [](HWND d) { ClickButton(d, IDYES); }});
    rig.Command(ids::kCmdHistory);
    EXPECT_FALSE(yes.GaveUp());
    ASSERT_TRUE(TicksUntil([&] { return session().LastWriteCheck().serial == 2 && Polling(); }));
    EXPECT_EQ(rig.box.EscState().params[kBrakeByte], 4);
}

// Undo, the list and Apply are greyed wherever Send Setting is: while a
// write settles before its read-back.  Ctrl+Z undoes the last write.
TEST_F(MenuPartsTest, WriteBacksGreyWhereSendIsAndCtrlZUndoes) {
    ASSERT_TRUE(rig.ConnectEsc());
    EXPECT_FALSE(win::EntryEnabled(Menu(1), ids::kCmdUndo));  // nothing to undo
    EXPECT_TRUE(win::EntryEnabled(Menu(0), ids::kCmdApplySet));
    rig.Choose(ids::kBrakeList, 2);
    rig.Click(ids::kSendButton);
    ASSERT_EQ(session().Mode(), SessionMode::ReadBack);
    EXPECT_FALSE(win::EntryEnabled(Menu(1), ids::kCmdUndo));
    EXPECT_FALSE(win::EntryEnabled(Menu(1), ids::kCmdHistory));
    EXPECT_FALSE(win::EntryEnabled(Menu(0), ids::kCmdApplySet));
    EXPECT_TRUE(win::EntryEnabled(Menu(0), ids::kCmdSaveSet));
    ASSERT_TRUE(TicksUntil([&] { return session().LastWriteCheck().serial == 1 && Polling(); }));
    EXPECT_TRUE(win::EntryEnabled(Menu(1), ids::kCmdUndo));
    EXPECT_TRUE(win::EntryEnabled(Menu(1), ids::kCmdHistory));
    EXPECT_TRUE(win::EntryEnabled(Menu(0), ids::kCmdApplySet));

    // Ctrl held while Z goes to the list with the focus.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SetFocus(rig.Control(ids::kBrakeList));
    rig.Key('Z');
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    ASSERT_TRUE(TicksUntil([&] { return session().LastWriteCheck().serial == 2 && Polling(); }));
    EXPECT_EQ(rig.box.EscState().params[kBrakeByte], 4);
    EXPECT_FALSE(win::EntryEnabled(Menu(1), ids::kCmdUndo));
}

// The run over each ESC connected next: its entry is checked while it runs
// and counts the ESCs done; the strip names each.
TEST_F(MenuPartsTest, EachEscEntryIsCheckedAndCounts) {
    ASSERT_TRUE(rig.ConnectEsc());
    rig.Choose(ids::kBrakeList, 1);
    sim::EscConfig turbo, car;
    turbo.kind = ESC_CAR_TURBO;
    rig.box.QueueEscs({turbo, car});
    rig.Command(ids::kCmdEachEsc);
    EXPECT_TRUE(win::EntryChecked(Menu(0), ids::kCmdEachEsc));
    EXPECT_EQ(win::EntryCaption(Menu(0), ids::kCmdEachEsc), "&Write this set to each ESC connected next (0 ESCs done)");
    ASSERT_TRUE(TicksUntil([&] { return rig.box.EscsToCome() == 0 && rig.box.EscState().params[kBrakeByte] == 1 &&
                                        session().LastWriteCheck().serial == 1 && Polling(); }));
    EXPECT_EQ(win::EntryCaption(Menu(0), ids::kCmdEachEsc), "&Write this set to each ESC connected next (1 ESC done)");
    EXPECT_EQ(rig.window->Strip().Text(), "ESC 1 is of kind 3: left untouched. ESC 2: written and checked. 1 ESC done.");
    rig.Command(ids::kCmdEachEsc);
    EXPECT_FALSE(win::EntryChecked(Menu(0), ids::kCmdEachEsc));
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// Save a Report: the Save As dialog opens in the folder offered with the
// dated name; the file chosen holds the report and the message names it.
TEST_F(MenuPartsTest, SaveAReportWritesTheFileChosen) {
    ASSERT_TRUE(rig.ConnectEsc());
    const std::string path = rig.folder.Path() + "\\report.txt";
    std::wstring offeredName;
    DialogDriver save({[&](HWND d) {
        offeredName = WindowText(GetDlgItem(d, 0x47C));  // the file name box (cmb13)
        SetWindowTextW(GetDlgItem(d, 0x47C), win::Widen(path).c_str());
        ClickButton(d, IDOK);
    }});
    rig.Command(ids::kCmdSaveReport);
    EXPECT_FALSE(save.GaveUp());
    EXPECT_EQ(offeredName.rfind(L"quorvex-report-", 0), 0u) << win::Narrow(offeredName);
    std::ifstream in(PathFromUtf8(path));
    std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(report.find("connected, kind 2 (car)"), std::string::npos) << report;
    EXPECT_NE(report.find("-> E1"), std::string::npos);
    const auto& shown = rig.window->Host().Messages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text.rfind("The report was saved to ", 0), 0u) << shown.back().text;
    EXPECT_NE(shown.back().text.find("report.txt"), std::string::npos);
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// The glyphs of control's text its font lacks.
int MissingGlyphs(HWND control) {
    const std::wstring text = WindowText(control);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return int(std::count(glyphs.begin(), glyphs.end(), WORD(0xFFFF)));
}

// Under Chinese the small dialogs speak it, in a face that has its glyphs.
TEST_F(MenuPartsTest, TheDialogsSpeakChineseInAFaceWithItsGlyphs) {
    ASSERT_TRUE(rig.ConnectEsc());
    rig.Command(ids::kCmdChinese);
    rig.ExchangeTicks(40);
    std::vector<std::wstring> texts;
    int missing = -1;
    DialogDriver driver({[&](HWND d) {
        missing = 0;
        for (int id : {int(win::kNamePromptId), IDOK, IDCANCEL}) {
            texts.push_back(WindowText(GetDlgItem(d, id)));
            missing += MissingGlyphs(GetDlgItem(d, id));
        }
        ClickButton(d, IDCANCEL);
    }});
    rig.Command(ids::kCmdSaveSet);
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_EQ(texts, (std::vector<std::wstring>{win::Widen(session().LanguageText("setName")), L"确定", L"取消"}));
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(ListNamedSets(NamedSetsFolder()).empty());  // cancelled
}

}  // namespace
}  // namespace quorvex::test
