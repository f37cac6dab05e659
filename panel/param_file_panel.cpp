/*
 * Moves list positions between the panel and a parameter file, whose entries follow the order of
 * ParamFileLists rather than any kind's reply order.
 */
#include "panel/param_file_panel.h"

#include <vector>

#include "panel/param_controls.h"

namespace quorvex {

ParamFile CollectParamFile(const ControlView& view) {
    ParamFile file{};
    const auto& lists = ParamFileLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const int selection = view.ListSelection(ControlOf(lists[i]));
        // A negative selection means none and must be caught before the mask; position 3 is stored
        // as 3.
        file[i] = selection < 0 ? kNoFilePosition : static_cast<std::uint8_t>(selection & 0xFF);
    }
    return file;
}

void ApplyParamFile(const ParamFile& file, ControlView& view, std::uint8_t kind,
                    std::uint8_t paramReplyLength) {
    for (const FilePosition& p : AppliedPositions(file, kind, paramReplyLength))
        view.ListSelect(ControlOf(p.list), p.position);
}

}  // namespace quorvex
