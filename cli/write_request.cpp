/*
 * Reads a parameter document of limited size and merges its values with the NAME=VALUE assignments
 * into one list of changes. LoadDocument only reads and parses; names and values are checked in
 * RequestChanges, which needs the set the ESC holds. Add keeps the list to one change per
 * parameter.
 */
#include "cli/write_request.h"

#include <algorithm>

#include "base/bounded_read.h"
#include "cli/exit_codes.h"
#include "files/document_write.h"

namespace quorvex::cli {
namespace {

constexpr std::size_t kMaxDocumentBytes = 1 << 20;

void Add(std::vector<Change>& changes, Change c) {
    // The replacement goes to the end: brake, timing, brake leaves timing, brake.
    std::erase_if(changes, [&](const Change& old) { return old.spec == c.spec; });
    changes.push_back(std::move(c));
}

}  // namespace

int LoadDocument(CliIo& io, const std::string& path, const std::string& shown, ParamDocument& doc) {
    std::string text, error;
    const FileReadResult read = ReadRegularFile(path, kMaxDocumentBytes, text);
    if (!read.ok()) {
        io.err << "quorvex-cli: Cannot read " << shown << ": " << read.reason << ".\n";
        return kExitBadInput;
    }
    if (!ParseParamDocument(text, doc, error)) {
        io.err << "quorvex-cli: " << shown << ": " << error << '\n';
        return kExitBadInput;
    }
    return kExitOk;
}

bool RequestChanges(const WriteRequest& request, const ParamSet& held, std::vector<Change>& changes,
                    std::string& error) {
    changes.clear();
    if (request.document) {
        std::vector<DocumentValue> values;
        if (!ResolveParamDocument(*request.document, held, values, error)) return false;
        for (DocumentValue& v : values) Add(changes, Change{v.spec, v.value, std::move(v.raw)});
    }
    // Runs after the document so that an assignment overrides its value; on failure, changes keeps
    // what was resolved before.
    for (const Assignment& a : request.assignments) {
        Change c;
        if (!ResolveAssignment(held, a, c, error)) return false;
        Add(changes, std::move(c));
    }
    return true;
}

}  // namespace quorvex::cli
