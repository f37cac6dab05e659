// The versioned JSON document of an ESC's parameters ("quorvex-params",
// version 1): what `quorvex-cli read --json` prints, what a firmware update
// saves as its backup and what `quorvex-cli write --from` takes back.
#pragma once

#include <string>

#include "files/param_set.h"

namespace quorvex {

constexpr const char* kDocumentFormat = "quorvex-params";
constexpr int kDocumentVersion = 1;

// The document of a parameter set: pretty-printed with a two-space indent,
// UTF-8 (bytes that are not UTF-8 become U+FFFD), ending in a line break.
// A set of a kind without known parameters keeps its reply's bytes in "reply".
std::string ParamDocumentText(const ParamSet& set);

}  // namespace quorvex
