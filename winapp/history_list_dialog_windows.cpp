#include "winapp/history_list_dialog_windows.h"

#include <commctrl.h>

#include <algorithm>

#include "winapp/small_dialog_windows.h"
#include "winapp/wide_text_windows.h"

namespace quorvex::win {
namespace {

struct HistoryState {
    const std::vector<HistoryRow>* rows = nullptr;
    std::vector<std::wstring> tips;  // kept while the list may ask for them
    std::optional<std::size_t> chosen;
};

HistoryState* StateOf(HWND dialog) { return reinterpret_cast<HistoryState*>(GetWindowLongPtrW(dialog, DWLP_USER)); }

// The row selected when it can be written back.
std::optional<std::size_t> Selected(HWND dialog) {
    const int at = static_cast<int>(SendDlgItemMessageW(dialog, kHistoryListId, LVM_GETNEXTITEM, WPARAM(-1),
                                                        LVNI_SELECTED));
    const HistoryState* state = StateOf(dialog);
    if (at < 0 || static_cast<std::size_t>(at) >= state->rows->size()) return std::nullopt;
    if (!(*state->rows)[static_cast<std::size_t>(at)].enabled) return std::nullopt;
    return static_cast<std::size_t>(at);
}

void Fill(HWND list, const HistoryListTexts& texts, const HistoryState& state) {
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    for (int c = 0; c < kHistoryColumns; ++c) {
        std::wstring header = Widen(texts.columns[static_cast<std::size_t>(c)]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = header.data();
        column.cx = 80;
        column.iSubItem = c;
        SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(c), reinterpret_cast<LPARAM>(&column));
    }
    for (std::size_t r = 0; r < state.rows->size(); ++r) {
        const HistoryRow& row = (*state.rows)[r];
        for (int c = 0; c < kHistoryColumns; ++c) {
            std::wstring cell = Widen(row.cells[static_cast<std::size_t>(c)]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(r);
            item.iSubItem = c;
            item.pszText = cell.data();
            SendMessageW(list, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    // Each column as wide as its widest text, its header's included, so that
    // no header is cut, an empty list's too.
    constexpr int kPadding = 16;
    const auto width = [list](const std::string& text) {
        const std::wstring wide = Widen(text);
        return static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str()))) +
               kPadding;
    };
    for (int c = 0; c < kHistoryColumns; ++c) {
        int widest = width(texts.columns[static_cast<std::size_t>(c)]);
        for (const HistoryRow& row : *state.rows) widest = std::max(widest, width(row.cells[static_cast<std::size_t>(c)]));
        SendMessageW(list, LVM_SETCOLUMNWIDTH, WPARAM(c), LPARAM(widest));
    }
}

INT_PTR Notified(HWND dialog, const NMHDR* header) {
    HistoryState* state = StateOf(dialog);
    if (header->idFrom != kHistoryListId || state == nullptr) return FALSE;
    switch (header->code) {
    case LVN_ITEMCHANGED:
        EnableWindow(GetDlgItem(dialog, kWriteBackId), Selected(dialog).has_value());
        return TRUE;
    case NM_DBLCLK:
        if (Selected(dialog)) PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kWriteBackId, BN_CLICKED), 0);
        return TRUE;
    case LVN_GETINFOTIPW: {
        auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(header));
        if (tip->iItem >= 0 && static_cast<std::size_t>(tip->iItem) < state->tips.size() && tip->cchTextMax > 0)
            lstrcpynW(tip->pszText, state->tips[static_cast<std::size_t>(tip->iItem)].c_str(), tip->cchTextMax);
        return TRUE;
    }
    case NM_CUSTOMDRAW: {
        // The rows the connected ESC cannot take are drawn greyed.
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
        LRESULT result = CDRF_DODEFAULT;
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            result = CDRF_NOTIFYITEMDRAW;
        } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            const std::size_t at = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
            if (at < state->rows->size() && !(*state->rows)[at].enabled) draw->clrText = GetSysColor(COLOR_GRAYTEXT);
        }
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK HistoryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        auto* init = reinterpret_cast<std::pair<HistoryState*, const HistoryListTexts*>*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(init->first));
        Fill(GetDlgItem(dialog, kHistoryListId), *init->second, *init->first);
        EnableWindow(GetDlgItem(dialog, kWriteBackId), FALSE);
        SetFocus(GetDlgItem(dialog, kHistoryListId));
        return FALSE;
    }
    case WM_NOTIFY:
        return Notified(dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == kWriteBackId) {
            // Enter reaches here too: only a row that can be written back closes it.
            if (const std::optional<std::size_t> at = Selected(dialog)) {
                StateOf(dialog)->chosen = at;
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

}  // namespace

std::optional<std::size_t> HistoryListDialog(HWND owner, const HistoryListTexts& texts,
                                             const std::vector<HistoryRow>& rows, const std::wstring& fontFace) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    DialogFrame frame;
    frame.title = Widen(texts.title);
    frame.fontFace = fontFace;
    frame.cx = 420;
    frame.cy = 220;
    const std::vector<DialogItem> items = {
        {LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 406, 184, kHistoryListId,
         ItemClass::Static, WC_LISTVIEWW, L""},
        {BS_PUSHBUTTON | WS_TABSTOP, 299, 199, 55, 14, kWriteBackId, ItemClass::Button, L"", Widen(texts.writeBack)},
        {BS_PUSHBUTTON | WS_TABSTOP, 358, 199, 55, 14, IDCANCEL, ItemClass::Button, L"", Widen(texts.close)},
    };
    HistoryState state;
    state.rows = &rows;
    for (const HistoryRow& row : rows) state.tips.push_back(Widen(row.tip));
    std::pair<HistoryState*, const HistoryListTexts*> init{&state, &texts};
    RunDialog(owner, BuildDialogTemplate(frame, items), HistoryProc, reinterpret_cast<LPARAM>(&init));
    return state.chosen;
}

}  // namespace quorvex::win
