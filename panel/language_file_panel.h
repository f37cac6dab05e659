// The language file's texts put on the window's panel: list items and the
// parameter rows' captions, through the panel's ControlView.
#pragma once

#include <cstdint>
#include <string>

#include "i18n/language_file.h"
#include "panel/control_view.h"

namespace quorvex {

// Refills list listId with the items of text separated by '|' (empty items
// kept, nothing trimmed); leaves it without a selection.
void SplitItems(std::string text, ControlView& view, int listId);
// Labels and lists of the panel from ParamRowTexts.
void FillParamTexts(const LanguageFile& language, ControlView& view, std::uint8_t kind,
                    std::uint8_t paramReplyLength);

}  // namespace quorvex
