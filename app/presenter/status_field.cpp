/*
 * Tries the outcome, then its brief form, through one lambda that tests fits first, since calling
 * an empty std::function throws.
 */
#include "app/presenter/status_field.h"

namespace quorvex {

std::string StatusFieldText(const std::string& outcome, const std::string& brief, const FieldFits& fits) {
    auto fitsWhole = [&fits](const std::string& text) { return !fits || fits(text); };
    if (outcome.empty() || fitsWhole(outcome)) return outcome;
    if (!brief.empty() && fitsWhole(brief)) return brief;
    return {};
}

}  // namespace quorvex
