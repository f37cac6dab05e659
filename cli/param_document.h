// The versioned JSON document of an ESC's parameters that `read --json`
// prints, `write --from` accepts back and `flash` saves as its backup.
#pragma once

#include <string>
#include <vector>

#include "cli/param_catalog.h"

namespace quorvex::cli {

constexpr const char* kDocumentFormat = "quorvex-params";
constexpr int kDocumentVersion = 1;

// The document of a snapshot, pretty-printed (two-space indent, UTF-8).
std::string DocumentText(const Snapshot& snapshot);

struct ParsedDocument {
    int kind = 0;
    std::vector<Assignment> assignments;  // one per parameter and number field
};

// Parses and checks a document; false with a one-sentence reason in error for
// text that is not JSON, another format or version, or malformed entries.
bool ParseDocument(const std::string& text, ParsedDocument& out, std::string& error);

}  // namespace quorvex::cli
