/*
 * Joins the newest result sentences and the count into one line, with an ellipsis for the
 * sentences dropped in front.
 */
#include "app/presenter/esc_results_text.h"

namespace quorvex {

std::string EscResultsText(const std::vector<std::string>& lines, const std::string& count) {
    std::string text;
    // With 5 lines first is 2, so the last three show; the comparison keeps the unsigned
    // subtraction from wrapping on shorter lists.
    const std::size_t first = lines.size() > kEscResultsShown ? lines.size() - kEscResultsShown : 0;
    if (first > 0) text = "\u2026";
    for (std::size_t i = first; i < lines.size(); ++i) text += (text.empty() ? "" : " ") + lines[i];
    if (!count.empty()) text += (text.empty() ? "" : " ") + count + ".";
    return text;
}

}  // namespace quorvex
