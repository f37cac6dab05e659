// The JSON parameter document (read --json, update backups, write --from)
// on arbitrary text: parsed and checked, and either refused with a reason or
// taken apart into assignments.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/param_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quorvex::cli::ParsedDocument document;
    std::string error;
    const bool parsed = quorvex::cli::ParseDocument(text, document, error);
    if (!parsed && error.empty()) std::abort();  // a refusal always says why
    if (parsed && (document.kind < 0 || document.kind > 255)) std::abort();
    return 0;
}
