// Reading back the versioned JSON document of an ESC's parameters that
// `read --json` prints and a firmware update saves as its backup.
#pragma once

#include <string>
#include <vector>

#include "cli/param_catalog.h"
#include "files/param_document.h"

namespace quorvex::cli {


struct ParsedDocument {
    int kind = 0;
    std::vector<Assignment> assignments;  // one per parameter and number field
};

// Parses and checks a document; false with a one-sentence reason in error for
// text that is not JSON, another format or version, or malformed entries.
bool ParseDocument(const std::string& text, ParsedDocument& out, std::string& error);

}  // namespace quorvex::cli
