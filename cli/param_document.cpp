#include "cli/param_document.h"

#include <nlohmann/json.hpp>

#include "base/frames.h"

namespace quorvex::cli {
namespace {

using Json = nlohmann::ordered_json;

bool ReadField(const Json& doc, const char* name, std::vector<Assignment>& out, std::string& error) {
    if (!doc.contains(name)) return true;
    const Json& f = doc[name];
    const Json& value = f.is_object() && f.contains("value") ? f["value"] : f;
    if (!value.is_number_integer()) {
        error = std::string("The field \"") + name + "\" must hold a whole number.";
        return false;
    }
    const auto n = value.get<long long>();
    if (n < -1000000 || n > 1000000) {
        error = std::string("The field \"") + name + "\" is out of range.";
        return false;
    }
    out.push_back({name, std::to_string(n), static_cast<int>(n)});
    return true;
}

}  // namespace

bool ParseDocument(const std::string& text, ParsedDocument& out, std::string& error) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "The file is not a JSON document.";
        return false;
    }
    if (!doc.contains("format") || doc["format"] != kDocumentFormat) {
        error = std::string("The file is not a \"") + kDocumentFormat + "\" document.";
        return false;
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<long long>() != kDocumentVersion) {
        error = "The document's version is not 1, the only one this tool reads.";
        return false;
    }
    if (!doc.contains("esc_kind") || !doc["esc_kind"].is_number_integer() ||
        doc["esc_kind"].get<long long>() < 0 || doc["esc_kind"].get<long long>() > 255) {
        error = "The document has no valid \"esc_kind\".";
        return false;
    }
    out.kind = doc["esc_kind"].get<int>();
    out.assignments.clear();
    if (!doc.contains("parameters") || !doc["parameters"].is_array()) {
        error = "The document has no \"parameters\" list.";
        return false;
    }
    for (const Json& p : doc["parameters"]) {
        if (!p.is_object() || !p.contains("key") || !p["key"].is_string()) {
            error = "Every entry of \"parameters\" needs a \"key\" text.";
            return false;
        }
        Assignment a;
        a.name = p["key"].get<std::string>();
        if (p.contains("index") && p["index"].is_number_integer()) {
            const auto i = p["index"].get<long long>();
            if (i < -1 || i > 255) {
                error = "The index of " + a.name + " is out of range.";
                return false;
            }
            if (i == -1) continue;  // a list that had no selection carries no value
            a.index = static_cast<int>(i);
        } else if (p.contains("value") && p["value"].is_string()) {
            a.text = p["value"].get<std::string>();
        } else {
            error = "The entry " + a.name + " needs a whole-number \"index\" or a \"value\" text.";
            return false;
        }
        out.assignments.push_back(std::move(a));
    }
    for (const char* field : {"speed", "low_end_point", "high_end_point"})
        if (!ReadField(doc, field, out.assignments, error)) return false;
    return true;
}

}  // namespace quorvex::cli
