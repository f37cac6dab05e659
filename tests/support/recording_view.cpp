/*
 * Logs each text and fill, repeats included, before forwarding it, and filters the logs by control
 * id.
 */
#include "support/recording_view.h"

namespace quorvex::test {

// Gives an empty list for a control not written to since the last ClearLog.
std::vector<std::string> RecordingView::TextsOf(int id) const {
    std::vector<std::string> out;
    for (const auto& [control, text] : texts_) {
        if (control == id) out.push_back(text);
    }
    return out;
}

std::vector<int> RecordingView::FillsOf(int id) const {
    std::vector<int> out;
    for (const auto& [control, fill] : fills_) {
        if (control == id) out.push_back(fill);
    }
    return out;
}

void RecordingView::SetText(int id, const std::string& text) {
    texts_.emplace_back(id, text);
    inner_.SetText(id, text);
}

void RecordingView::SetProgressFill(int id, int fillPixels) {
    fills_.emplace_back(id, fillPixels);
    inner_.SetProgressFill(id, fillPixels);
}

}  // namespace quorvex::test
