// The history list in the Win32 window: a list view with the presenter's
// columns and rows, greyed where the connected ESC cannot take a row (its
// tip says why), and Write Back for the row chosen.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/presenter/history_rows.h"

namespace quorvex::win {

constexpr WORD kHistoryListId = 120;
constexpr WORD kWriteBackId = IDOK;

// The position of the row to write back; nullopt when closed without one.
std::optional<std::size_t> HistoryListDialog(HWND owner, const HistoryListTexts& texts,
                                             const std::vector<HistoryRow>& rows,
                                             const std::wstring& fontFace = L"MS Shell Dlg");

}  // namespace quorvex::win
