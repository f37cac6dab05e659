// The Win32 history list, driven by messages: the presenter's columns and
// rows as the list view shows them, Write Back only for a row the connected
// ESC takes, the row chosen given back.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "winapp/dialog_driver_windows.h"
#include "winapp/history_list_dialog_windows.h"
#include "winapp/wide_text_windows.h"

namespace quorvex::test {
namespace {

// The last header is not ASCII, so a wrong conversion from UTF-8 shows.
HistoryListTexts Texts() {
    return {"Write History", {"Time", "Write", "ESC kind", "Kind of entry", "改动"}, "Write Back", "Close"};
}

// The tests count on this order: rows 0 and 2 can be written back, row 1 cannot. Row 1 also has an
// empty last cell. The last field is the row's tip.
std::vector<HistoryRow> Rows() {
    return {
        {{"2026-12-31 08:00:00", "Send Setting", "2 (car)", "kept before a write", "Brake Force 62.5% → 37.5%"},
         true, "3  /data/history/3.json"},
        {{"2026-12-30 08:00:00", "Send Setting", "3 (car with turbo)", "kept before a write", ""},
         false, "of another kind of ESC than the one connected"},
        {{"2026-12-29 08:00:00", "Restore Default Data", "2 (car)", "update backup", "no value changed"},
         true, "b1  /data/backups/b1.json"},
    };
}

// The row travels in wParam, the column in iSubItem. The list copies the text into the buffer, cut
// at 255 characters.
std::wstring Cell(HWND list, int row, int column) {
    wchar_t text[256] = L"";
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// The mask asks for the text; without it the list would leave the buffer untouched.
std::wstring Header(HWND list, int column) {
    wchar_t text[128] = L"";
    LVCOLUMNW col{};
    col.mask = LVCF_TEXT;
    col.pszText = text;
    col.cchTextMax = 128;
    SendMessageW(list, LVM_GETCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&col));
    return text;
}

// stateMask names the bits to change and state gives their new values. The message is sent, so the
// list has changed its selection, and told its parent, by the time this returns.
void Select(HWND list, int row) {
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item));
}

bool WriteBackEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, win::kWriteBackId)) != FALSE; }

TEST(HistoryListDialog, ShowsThePresentersColumnsAndRows) {
    const std::vector<HistoryRow> rows = Rows();
    std::vector<std::wstring> headers, firstRow;
    int count = 0;
    std::wstring title, button;
    // The step only gathers; it runs inside the modal call below, and the expectations follow once
    // Cancel has ended that call.
    DialogDriver driver({[&](HWND d) {
        HWND list = GetDlgItem(d, win::kHistoryListId);
        title = WindowText(d);
        button = WindowText(GetDlgItem(d, win::kWriteBackId));
        count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int c = 0; c < kHistoryColumns; ++c) {
            headers.push_back(Header(list, c));
            firstRow.push_back(Cell(list, 0, c));
        }
        ClickButton(d, IDCANCEL);
    }});
    EXPECT_FALSE(win::HistoryListDialog(nullptr, Texts(), rows).has_value());
    EXPECT_FALSE(driver.GaveUp());
    EXPECT_EQ(title, L"Write History");
    EXPECT_EQ(button, L"Write Back");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(headers, (std::vector<std::wstring>{L"Time", L"Write", L"ESC kind", L"Kind of entry", L"改动"}));
    // The expected cells come from the row itself, widened, so the arrow in the last one is
    // compared as well.
    std::vector<std::wstring> expected;
    for (const std::string& cell : rows[0].cells) expected.push_back(win::Widen(cell));
    EXPECT_EQ(firstRow, expected);
}

// Write Back is greyed until a row the ESC takes is selected; a greyed row
// leaves it greyed, and Enter on it closes nothing.
TEST(HistoryListDialog, WriteBackOnlyForARowTheEscTakes) {
    struct Case {
        int select;
        bool enabled;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.select);
        // Both start as the opposite of what is expected, so a step that never ran fails the case.
        bool before = true, after = !c.enabled;
        DialogDriver driver({[&](HWND d) {
            HWND list = GetDlgItem(d, win::kHistoryListId);
            before = WriteBackEnabled(d);
            Select(list, c.select);
            after = WriteBackEnabled(d);
            // Sent to the dialog itself, past the button, as a disabled button would swallow a
            // click. The dialog must therefore refuse row 1 by its own check.
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(win::kWriteBackId, BN_CLICKED), 0);  // Enter's command
            // Rows 0 and 2 have closed the dialog by now; row 1 must have left it open, and Cancel
            // ends it.
            if (!c.enabled) ClickButton(d, IDCANCEL);
        }});
        const std::optional<std::size_t> chosen = win::HistoryListDialog(nullptr, Texts(), Rows());
        EXPECT_FALSE(driver.GaveUp());
        EXPECT_FALSE(before);
        EXPECT_EQ(after, c.enabled);
        EXPECT_EQ(chosen.has_value(), c.enabled);
        if (c.enabled) {
            EXPECT_EQ(*chosen, std::size_t(c.select));
        }
    }
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// No header or cell is cut: each column is as wide as its widest text,
// in an empty list too.
TEST(HistoryListDialog, ColumnsHoldTheirHeadersAndCells) {
    // The empty list comes first: there the headers alone set the widths.
    for (const std::vector<HistoryRow>& rows : {std::vector<HistoryRow>{}, Rows()}) {
        SCOPED_TRACE(rows.size());
        std::vector<std::string> cut;
        DialogDriver driver({[&](HWND d) {
            HWND list = GetDlgItem(d, win::kHistoryListId);
            for (int c = 0; c < kHistoryColumns; ++c) {
                const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(c), 0));
                std::vector<std::wstring> texts = {Header(list, c)};
                for (int r = 0; r < int(rows.size()); ++r) texts.push_back(Cell(list, r, c));
                for (const std::wstring& text : texts) {
                    // The width of the bare text in the list's font, without padding: a column
                    // exactly that wide passes, one pixel less counts as cut.
                    const int needed = static_cast<int>(
                        SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
                    if (width < needed) cut.push_back(win::Narrow(text));
                }
            }
            ClickButton(d, IDCANCEL);
        }});
        win::HistoryListDialog(nullptr, Texts(), rows);
        EXPECT_FALSE(driver.GaveUp());
        // cut.front() is evaluated only when the check fails, that is, when there is a first
        // element.
        EXPECT_TRUE(cut.empty()) << cut.front();
    }
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// Each row's tip is the presenter's: why a greyed row cannot be chosen,
// else the entry's name and path.
TEST(HistoryListDialog, TipsSayWhyOrWhere) {
    const std::vector<HistoryRow> rows = Rows();
    std::vector<std::wstring> tips;
    DialogDriver driver({[&](HWND d) {
        for (int r = 0; r < int(rows.size()); ++r) {
            // Plays the list's part instead of hovering: the dialog gets the notification a list
            // view sends its parent and fills the buffer given. Sent, so the text is there when
            // the call returns. A buffer left empty fails the comparison below.
            wchar_t text[256] = L"";
            NMLVGETINFOTIPW tip{};
            tip.hdr.hwndFrom = GetDlgItem(d, win::kHistoryListId);
            tip.hdr.idFrom = win::kHistoryListId;
            tip.hdr.code = LVN_GETINFOTIPW;
            tip.pszText = text;
            tip.cchTextMax = 256;
            tip.iItem = r;
            SendMessageW(d, WM_NOTIFY, win::kHistoryListId, reinterpret_cast<LPARAM>(&tip));
            tips.push_back(text);
        }
        ClickButton(d, IDCANCEL);
    }});
    win::HistoryListDialog(nullptr, Texts(), rows);
    EXPECT_FALSE(driver.GaveUp());
    // Stops here on a mismatch, as the loop below indexes tips by row.
    ASSERT_EQ(tips.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(win::Narrow(tips[r]), rows[r].tip) << r;
}

// A double click writes back a row the ESC takes, as Write Back does; on a
// greyed row it does nothing.
TEST(HistoryListDialog, ADoubleClickChoosesOnlyARowTheEscTakes) {
    // One row that can be written back and one that cannot.
    for (const int row : {2, 1}) {
        SCOPED_TRACE(row);
        DialogDriver driver({[row](HWND d) {
            HWND list = GetDlgItem(d, win::kHistoryListId);
            // A real double click selects the row with its first click, so the row is selected
            // before the notification.
            Select(list, row);
            NMITEMACTIVATE click{};
            click.hdr.hwndFrom = list;
            click.hdr.idFrom = win::kHistoryListId;
            click.hdr.code = NM_DBLCLK;
            click.iItem = row;
            SendMessageW(d, WM_NOTIFY, win::kHistoryListId, reinterpret_cast<LPARAM>(&click));
            // The write-back it posts comes before this Cancel.
            PostMessageW(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }});
        const std::optional<std::size_t> chosen = win::HistoryListDialog(nullptr, Texts(), Rows());
        EXPECT_FALSE(driver.GaveUp());
        // For row 2 the posted write-back is taken first and the result is 2. For row 1 nothing is
        // posted ahead of Cancel, so the result is empty.
        EXPECT_EQ(chosen, row == 2 ? std::optional<std::size_t>(2) : std::nullopt);
    }
}

}  // namespace
}  // namespace quorvex::test
