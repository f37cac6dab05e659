#include "panel/language_file_panel.h"

#include <vector>

namespace quorvex {

void SplitItems(std::string text, ControlView& view, int listId) {
    view.ListClear(listId);
    for (const std::string& item : SplitItemTexts(text)) view.ListAppend(listId, item);
}

void FillParamTexts(const LanguageFile& language, ControlView& view, std::uint8_t kind,
                    std::uint8_t paramReplyLength) {
    for (const ParamRowText& row : ParamRowTexts(language, kind, paramReplyLength)) {
        view.SetText(row.labelId, row.label);
        view.ListClear(row.listId);
        for (const std::string& item : row.items) view.ListAppend(row.listId, item);
    }
}

}  // namespace quorvex
