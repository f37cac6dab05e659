// What a write of the command line takes: a parameter document (read with
// the core's reader, resolved by the core's rule) and NAME=VALUE changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/param_catalog.h"
#include "files/param_document.h"

namespace quorvex::cli {

struct WriteRequest {
    std::optional<ParamDocument> document;
    std::vector<Assignment> assignments;  // after the document's values
};

// Reads the document at path, named shown in messages; kExitOk, or
// kExitBadInput after saying why.
int LoadDocument(CliIo& io, const std::string& path, const std::string& shown, ParamDocument& doc);

// The changes request makes to an ESC that holds held, a later change of a
// parameter replacing an earlier one; false with a one-sentence reason.
bool RequestChanges(const WriteRequest& request, const ParamSet& held, std::vector<Change>& changes,
                    std::string& error);

}  // namespace quorvex::cli
