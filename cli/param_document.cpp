/*
 * Reads a JSON text into an ESC kind and a list of Assignments. ParseDocument checks the format,
 * version and kind first, then takes the entries of "parameters", then the number fields that
 * stand at the top level of the document. The first fault ends the reading with a sentence in
 * error, and out may be partly filled by then. Only types and coarse limits are checked here;
 * whether a name or value fits an ESC is left to ResolveAssignment.
 */
#include "cli/param_document.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/frames.h"
#include "params/param_table.h"

namespace quorvex::cli {
namespace {

using Json = nlohmann::ordered_json;

// A byte of a document: a whole number from 0 to 255.
bool ReadByte(const Json& value, std::uint8_t& out) {
    if (!value.is_number_integer()) return false;
    // Read as long long before the range test, so that 256 is refused and not cut down to 0. A
    // value written as 1.0 is a float to the library and was refused above.
    const auto n = value.get<long long>();
    if (n < 0 || n > 255) return false;
    out = static_cast<std::uint8_t>(n);
    return true;
}

// The "raw" of an entry, when it has one: one byte, or a list of bytes.
bool ReadRaw(const Json& entry, const std::string& name, std::vector<std::uint8_t>& raw,
             std::string& error) {
    // Having no "raw" is no error and leaves the vector empty. The contains test must come first,
    // as operator[] on a const Json requires the key to exist.
    if (!entry.is_object() || !entry.contains("raw")) return true;
    const Json& r = entry["raw"];
    std::uint8_t b = 0;
    if (r.is_array()) {
        for (const Json& item : r) {
            if (!ReadByte(item, b)) break;
            raw.push_back(b);
        }
        // A bad item breaks the loop early, which shows as a smaller size: [1, 300, 2] leaves one
        // byte of three. This counts on raw being empty on entry. An empty list is refused too.
        if (raw.size() == r.size() && !raw.empty()) return true;
    } else if (ReadByte(r, b)) {
        raw.push_back(b);
        return true;
    }
    error = "The \"raw\" of " + name + " must be a byte (0 to 255) or a list of bytes.";
    return false;
}

bool ReadField(const Json& doc, const char* name, std::vector<Assignment>& out, std::string& error) {
    if (!doc.contains(name)) return true;
    const Json& f = doc[name];
    // Takes both a plain number, 15, and an object, {"value": 15}, which may also hold "raw" and
    // "max". An object without "value" stands for itself here and fails the next test.
    const Json& value = f.is_object() && f.contains("value") ? f["value"] : f;
    if (!value.is_number_integer()) {
        error = std::string("The field \"") + name + "\" must hold a whole number.";
        return false;
    }
    const auto n = value.get<long long>();
    // Bounds the number before it is narrowed to int below; the parameter's real range is checked
    // when the assignment is resolved.
    if (n < -1000000 || n > 1000000) {
        error = std::string("The field \"") + name + "\" is out of range.";
        return false;
    }
    // Filled by position, so the order must follow the members of Assignment: name, text, index,
    // raw, max.
    Assignment a{name, std::to_string(n), static_cast<int>(n), {}, std::nullopt};
    if (!ReadRaw(f, name, a.raw, error)) return false;
    if (f.is_object() && f.contains("max")) {
        const Json& max = f["max"];
        if (!max.is_number_integer() || max.get<long long>() < 1 ||
            max.get<long long>() > 2147483647LL) {
            error = std::string("The \"max\" of ") + name + " must be a whole number above 0.";
            return false;
        }
        a.max = static_cast<int>(max.get<long long>());
    }
    out.push_back(std::move(a));
    return true;
}

// The members that hold the number fields of any kind, in table order.
std::vector<const char*> FieldKeys() {
    // A key that several kinds share is kept once, or its field would be read into several
    // assignments. Keys are compared as texts, since equal ones may lie at different addresses.
    std::vector<const char*> keys;
    for (const std::uint8_t kind : TableKinds())
        for (const ParamSpec& spec : ParamTable(kind))
            if (spec.form != ParamForm::List &&
                std::none_of(keys.begin(), keys.end(),
                             [&](const char* k) { return std::string(k) == spec.key; }))
                keys.push_back(spec.key);
    return keys;
}

}  // namespace

bool ParseDocument(const std::string& text, ParsedDocument& out, std::string& error) {
    // With false as the third argument, a syntax error gives a discarded value instead of an
    // exception.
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
    // Drops the assignments of an earlier use of out, as those below are appended.
    out.assignments.clear();
    if (!doc.contains("parameters") || !doc["parameters"].is_array()) {
        error = "The document has no \"parameters\" list.";
        return false;
    }
    for (const Json& p : doc["parameters"]) {
        // The key names the entry in every document; one written by hand may
        // name it by its stable name alone.
        const char* naming = p.is_object() && p.contains("key") ? "key" : "name";
        // An entry whose "key" is present but not a text is refused even if it has a good "name",
        // because naming goes by presence alone.
        if (!p.is_object() || !p.contains(naming) || !p[naming].is_string()) {
            error = "Every entry of \"parameters\" needs a \"key\" or \"name\" text.";
            return false;
        }
        Assignment a;
        a.name = p[naming].get<std::string>();
        // Must come before the index is looked at: the tests below depend on whether raw is empty.
        // An index of -1 with a byte is kept, without one the entry is skipped.
        if (!ReadRaw(p, a.name, a.raw, error)) return false;
        if (p.contains("value") && !p["value"].is_string()) {
            error = "The \"value\" of " + a.name + " must be a text.";
            return false;
        }
        if (p.contains("value")) a.text = p["value"].get<std::string>();
        if (p.contains("index")) {
            // An index of another type is not guessed at from the text.
            if (!p["index"].is_number_integer()) {
                error = "The \"index\" of " + a.name + " must be a whole number.";
                return false;
            }
            const auto i = p["index"].get<long long>();
            // 255 is only an outer limit; ResolveList compares the index with the number of items.
            if (i < -1 || i > 255) {
                error = "The index of " + a.name + " is out of range.";
                return false;
            }
            // A list that showed no item: only its byte, when the document has it, says what it held.
            if (i == -1 && a.raw.empty()) continue;
            a.index = static_cast<int>(i);
        } else if (a.text.empty() && a.raw.empty()) {
            error = "The entry " + a.name + " needs a whole-number \"index\" or a \"value\" text.";
            return false;
        }
        out.assignments.push_back(std::move(a));
    }
    // Number fields follow the list entries, in table order whatever their order in the document.
    // Those the document lacks are passed over.
    for (const char* field : FieldKeys())
        if (!ReadField(doc, field, out.assignments, error)) return false;
    return true;
}

}  // namespace quorvex::cli
