#include "cli/param_document.h"

#include <utility>

namespace quorvex::cli {

bool ParseDocument(const std::string& text, ParsedDocument& out, std::string& error) {
    ParamDocument doc;
    if (!ParseParamDocument(text, doc, error)) return false;
    out.kind = doc.kind;
    out.assignments.clear();
    for (DocumentEntry& e : doc.entries) {
        Assignment a;
        a.name = e.key;
        a.raw = std::move(e.raw);
        a.max = e.max;
        if (e.field) {
            a.text = std::to_string(e.index.value_or(0));
            a.index = e.index;
        } else {
            a.text = e.text.value_or("");
            // A list that showed no item: only its byte, when the document has it, says what it held.
            if (e.index == -1 && a.raw.empty()) continue;
            a.index = e.index;
        }
        out.assignments.push_back(std::move(a));
    }
    return true;
}

}  // namespace quorvex::cli
