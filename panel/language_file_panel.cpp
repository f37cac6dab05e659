/*
 * Puts split or looked-up texts into the panel's lists and captions, clearing each list before
 * appending so that a refill replaces the old items.
 */
#include "panel/language_file_panel.h"

#include <vector>

#include "panel/param_controls.h"

namespace quorvex {

void SplitItems(std::string text, ControlView& view, int listId) {
    view.ListClear(listId);
    for (const std::string& item : SplitItemTexts(text)) view.ListAppend(listId, item);
}

void FillParamTexts(const LanguageFile& language, ControlView& view, std::uint8_t kind,
                    std::uint8_t paramReplyLength) {
    // One row id leads to both its caption and its list.
    for (const ParamRowText& row : ParamRowTexts(language, kind, paramReplyLength)) {
        const int list = ControlOf(row.row);
        view.SetText(CaptionOf(row.row), row.label);
        view.ListClear(list);
        for (const std::string& item : row.items) view.ListAppend(list, item);
    }
}

}  // namespace quorvex
