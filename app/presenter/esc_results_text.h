// The status line's short list of what a run over several ESCs did: the
// latest ESCs' results, one sentence each, then the count so far.
#pragma once

#include <string>
#include <vector>

namespace quorvex {

// How many ESCs' results the line names; earlier ones stand as "...".
constexpr std::size_t kEscResultsShown = 3;

// lines: one per ESC in the order met; count: what the run did so far ("" for none).
std::string EscResultsText(const std::vector<std::string>& lines, const std::string& count);

}  // namespace quorvex
