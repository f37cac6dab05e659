/*
 * Turns a ParamDocument into JSON text and back. On the way out DocumentOfSet copies a ParamSet
 * into the struct and DocumentText lays it out; the ParamDocumentText overloads chain the two and
 * may attach a record. On the way in ReadParamDocument loads the file, and ParseParamDocument
 * checks the header before the Read helpers take the entries, fields and records apart. A helper
 * given error puts one sentence in it when it returns false, and the caller gives up at once.
 * DocumentReply puts the bytes of a parsed document back into reply order.
 */
#include "files/param_document.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "base/bounded_read.h"
#include "base/frames.h"

namespace quorvex {
namespace {

using Json = nlohmann::ordered_json;

// A document is a few kilobytes; anything near this is no document.
constexpr std::size_t kMaxDocumentBytes = 1 << 20;

Json Bytes(const std::vector<std::uint8_t>& bytes) {
    Json list = Json::array();
    for (std::uint8_t b : bytes) list.push_back(b);
    return list;
}

// One byte as a number, more as a list.
Json RawJson(const std::vector<std::uint8_t>& raw) {
    return raw.size() == 1 ? Json(raw[0]) : Bytes(raw);
}

// The member names of the number fields of every kind, in table order.
std::vector<std::string> FieldKeys() {
    // Several kinds can share a key, so a key already listed is skipped; otherwise
    // ParseParamDocument would read the same member once per kind and add its entry twice.
    std::vector<std::string> keys;
    for (const std::uint8_t kind : TableKinds())
        for (const ParamSpec& spec : ParamTable(kind))
            if (spec.form != ParamForm::List &&
                std::find(keys.begin(), keys.end(), spec.key) == keys.end())
                keys.emplace_back(spec.key);
    return keys;
}

const ParamSpec* FieldSpec(std::uint8_t kind, const std::string& key) {
    for (const ParamSpec& spec : ParamTable(kind))
        if (spec.form != ParamForm::List && key == spec.key) return &spec;
    return nullptr;
}

bool ReadByte(const Json& value, std::uint8_t& out) {
    if (!value.is_number_integer()) return false;
    // A literal such as 5.0 or true is no integer and was refused above. An unsigned number too
    // large for long long turns negative here, so the range test refuses it as well.
    const auto n = value.get<long long>();
    if (n < 0 || n > 255) return false;
    out = static_cast<std::uint8_t>(n);
    return true;
}

// A list of bytes; false for anything else (an empty list is a list).
bool ReadBytes(const Json& value, std::vector<std::uint8_t>& out) {
    // On failure out keeps the bytes before the bad one, {1} for [1, 300], so a caller must not
    // use it after false.
    out.clear();
    if (!value.is_array()) return false;
    for (const Json& item : value) {
        std::uint8_t b = 0;
        if (!ReadByte(item, b)) return false;
        out.push_back(b);
    }
    return true;
}

// "raw": one byte, or a list of bytes.
bool ReadRaw(const Json& entry, const std::string& name, std::vector<std::uint8_t>& raw,
             std::string& error) {
    raw.clear();
    if (!entry.is_object() || !entry.contains("raw")) return true;
    const Json& r = entry["raw"];
    std::uint8_t b = 0;
    if (ReadByte(r, b)) {
        raw.push_back(b);
        return true;
    }
    // An empty list is refused because an empty raw in DocumentEntry means that the member was
    // absent.
    if (ReadBytes(r, raw) && !raw.empty()) return true;
    error = "The \"raw\" of " + name + " must be a byte (0 to 255) or a list of bytes.";
    return false;
}

std::string Text(const Json& doc, const char* key) {
    return doc.contains(key) && doc[key].is_string() ? doc[key].get<std::string>() : std::string();
}

bool ReadListEntry(const Json& p, DocumentEntry& entry, std::string& error) {
    // The key names the entry in every document; one written by hand may
    // name it by its stable name alone.
    const char* naming = p.is_object() && p.contains("key") ? "key" : "name";
    if (!p.is_object() || !p.contains(naming) || !p[naming].is_string()) {
        error = "Every entry of \"parameters\" needs a \"key\" or \"name\" text.";
        return false;
    }
    entry.key = p[naming].get<std::string>();
    entry.label = Text(p, "label");
    if (!ReadRaw(p, entry.key, entry.raw, error)) return false;
    if (p.contains("value")) {
        if (!p["value"].is_string()) {
            error = "The \"value\" of " + entry.key + " must be a text.";
            return false;
        }
        entry.text = p["value"].get<std::string>();
    }
    if (p.contains("index")) {
        // An index of another type is not guessed at from the text.
        if (!p["index"].is_number_integer()) {
            error = "The \"index\" of " + entry.key + " must be a whole number.";
            return false;
        }
        const auto i = p["index"].get<long long>();
        if (i < -1 || i > 255) {
            error = "The index of " + entry.key + " is out of range.";
            return false;
        }
        entry.index = static_cast<int>(i);
    } else if ((!entry.text || entry.text->empty()) && entry.raw.empty()) {
        // An entry must bring at least one of three things: an index, a non-empty value or raw
        // bytes. {"key": "x", "value": ""} fails here, while the same with "raw": 3 passes.
        error = "The entry " + entry.key + " needs a whole-number \"index\" or a \"value\" text.";
        return false;
    }
    return true;
}

// A number field: {"value": N, "raw": ..., "max": M}, or the bare number.
bool ReadField(const Json& f, const std::string& key, DocumentEntry& entry, std::string& error) {
    // A bare 12 and {"value": 12} give the same index; only the object can add label, raw and max.
    // An object may leave value out if it has raw, and index then stays unset.
    entry.key = key;
    entry.field = true;
    const bool object = f.is_object();
    if (object) entry.label = Text(f, "label");
    if (!object || f.contains("value")) {
        const Json& value = object ? f["value"] : f;
        if (!value.is_number_integer()) {
            error = "The field \"" + key + "\" must hold a whole number.";
            return false;
        }
        const auto n = value.get<long long>();
        if (n < -1000000 || n > 1000000) {
            error = "The field \"" + key + "\" is out of range.";
            return false;
        }
        entry.index = static_cast<int>(n);
    }
    if (!ReadRaw(f, key, entry.raw, error)) return false;
    if (!entry.index && entry.raw.empty()) {
        error = "The field \"" + key + "\" must hold a whole number.";
        return false;
    }
    if (object && f.contains("max")) {
        const Json& max = f["max"];
        if (!max.is_number_integer() || max.get<long long>() < 1 ||
            max.get<long long>() > 2147483647LL) {
            error = "The \"max\" of " + key + " must be a whole number above 0.";
            return false;
        }
        entry.max = static_cast<std::int32_t>(max.get<long long>());
    }
    return true;
}

// The members "update" and "history": objects whose "reply" is the
// parameter reply whole.
bool ReadRecordReply(const Json& record, const char* member, std::vector<std::uint8_t>& reply,
                     std::string& error) {
    // Has to run before the rest of a record is read: contains is false and Text gives "" for
    // anything but an object, so without this test "update": 5 would pass as an empty record.
    if (!record.is_object()) {
        error = std::string("The member \"") + member + "\" must be an object.";
        return false;
    }
    if (record.contains("reply") && !ReadBytes(record["reply"], reply)) {
        error = std::string("The \"reply\" of \"") + member + "\" must be a list of bytes.";
        return false;
    }
    return true;
}

// "after" of a record: none when missing; false for anything but bytes.
bool ReadAfter(const Json& record, const char* member, std::optional<std::vector<std::uint8_t>>& after,
               std::string& error) {
    if (!record.contains("after")) return true;
    // Read into a local first, so after is set only by a complete list. [] gives an empty vector,
    // which is not the same as none: it is written back as [].
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(record["after"], bytes)) {
        error = std::string("The \"after\" of \"") + member + "\" must be a list of bytes.";
        return false;
    }
    after = std::move(bytes);
    return true;
}

// Some members are strict and some lenient: reply, after and completed must have the right type
// when present, while the texts fall back to "" and an image_size that is not an unsigned number
// leaves 0.
bool ReadUpdate(const Json& record, UpdateRecord& update, std::string& error) {
    if (!ReadRecordReply(record, "update", update.reply, error)) return false;
    if (!ReadAfter(record, "update", update.after, error)) return false;
    update.timeUtc = Text(record, "time_utc");
    update.afterVersion = Text(record, "after_version");
    update.writtenBack = Text(record, "written_back");
    update.imageSha256 = Text(record, "image_sha256");
    if (record.contains("image_size") && record["image_size"].is_number_unsigned())
        update.imageSize = record["image_size"].get<std::size_t>();
    if (record.contains("completed")) {
        if (!record["completed"].is_boolean()) {
            error = "The \"completed\" of \"update\" must be true or false.";
            return false;
        }
        update.completed = record["completed"].get<bool>();
    }
    return true;
}

bool ReadHistory(const Json& record, HistoryRecord& history, std::string& error) {
    if (!ReadRecordReply(record, "history", history.reply, error)) return false;
    history.command = Text(record, "command");
    history.time = Text(record, "time");
    history.timeUtc = Text(record, "time_utc");
    if (!ReadAfter(record, "history", history.after, error)) return false;
    if (record.contains("sent") && !ReadBytes(record["sent"], history.sent)) {
        error = "The \"sent\" of \"history\" must be a list of bytes.";
        return false;
    }
    if (record.contains("before_kept")) {
        if (!record["before_kept"].is_boolean()) {
            error = "The \"before_kept\" of \"history\" must be true or false.";
            return false;
        }
        history.beforeKept = record["before_kept"].get<bool>();
    }
    return true;
}

// completed and reply are written in each case, the rest only when set, so a file read without
// them is written without them. ordered_json keeps the order of these assignments, so moving a
// line changes the text of files.
Json UpdateJson(const UpdateRecord& update) {
    Json record = Json::object();
    record["completed"] = update.completed;
    record["reply"] = Bytes(update.reply);
    if (!update.timeUtc.empty()) record["time_utc"] = update.timeUtc;
    if (update.after) record["after"] = Bytes(*update.after);
    if (!update.afterVersion.empty()) record["after_version"] = update.afterVersion;
    if (!update.writtenBack.empty()) record["written_back"] = update.writtenBack;
    if (update.imageSize > 0) record["image_size"] = update.imageSize;
    if (!update.imageSha256.empty()) record["image_sha256"] = update.imageSha256;
    return record;
}

Json HistoryJson(const HistoryRecord& history) {
    Json record = Json::object();
    record["command"] = history.command;
    record["time"] = history.time;
    // A note says before_kept false in place of a reply. The true case is not spelled out, since
    // ReadHistory assumes it.
    if (history.beforeKept) record["reply"] = Bytes(history.reply);
    else record["before_kept"] = false;
    if (!history.timeUtc.empty()) record["time_utc"] = history.timeUtc;
    // sent goes with time_utc: a kept entry that has the time gets the list even when it is empty,
    // one without the time gets no list.
    if (history.beforeKept && !history.timeUtc.empty()) record["sent"] = Bytes(history.sent);
    if (history.after) record["after"] = Bytes(*history.after);
    return record;
}

}  // namespace

// Needs a valid spec in every value, as it is used without a test. Each entry gets an index, lists
// also their item text and speeds the gearing maximum; DocumentText omits what stays unset.
ParamDocument DocumentOfSet(const ParamSet& set) {
    ParamDocument doc;
    doc.kind = set.kind;
    doc.toolVersion = QUORVEX_VERSION;
    doc.escVersion = set.escVersion;
    doc.linkVersion = set.linkVersion;
    for (const ParamValue& v : set.values) {
        DocumentEntry entry;
        entry.key = v.key;
        entry.label = v.label;
        entry.field = v.spec->form != ParamForm::List;
        entry.index = v.index;
        if (!entry.field) entry.text = v.text;
        entry.raw = v.raw;
        if (v.spec->form == ParamForm::Speed) entry.max = set.gearingMax;
        doc.entries.push_back(std::move(entry));
    }
    // With values present each entry carries its own raw bytes, from which DocumentReply can
    // rebuild the reply, so the whole reply is kept only without them.
    if (set.values.empty()) doc.reply = set.reply;
    return doc;
}

std::string DocumentText(const ParamDocument& doc) {
    const std::vector<ParamSpec>& specs = ParamsOfKind(doc.kind);
    // The name and label of an entry come from the kind's table and the
    // set it was made of; an entry the table does not know has neither.
    const auto specOf = [&](const DocumentEntry& e) -> const ParamSpec* {
        for (const ParamSpec& spec : specs)
            if (e.key == spec.key || (spec.turboKey && e.key == spec.turboKey)) return &spec;
        return nullptr;
    };
    Json out = Json::object();
    out["format"] = kDocumentFormat;
    out["version"] = kDocumentVersion;
    out["tool_version"] = doc.toolVersion;
    out["esc_kind"] = doc.kind;
    out["esc_kind_name"] = EscKindName(doc.kind);
    out["esc_version"] = doc.escVersion;
    out["link_version"] = doc.linkVersion;
    Json params = Json::array();
    // The entries are walked twice: lists are gathered here in one array, and number fields follow
    // it as members of the document itself. Within each group the order of doc.entries is kept.
    for (const DocumentEntry& e : doc.entries) {
        if (e.field) continue;
        const ParamSpec* spec = specOf(e);
        Json p = Json::object();
        p["key"] = e.key;
        p["name"] = spec ? spec->name : e.key;
        p["label"] = e.label;
        if (e.index) p["index"] = *e.index;
        if (e.text) p["value"] = *e.text;
        if (!e.raw.empty()) p["raw"] = RawJson(e.raw);
        params.push_back(std::move(p));
    }
    out["parameters"] = std::move(params);
    if (!doc.reply.empty()) out["reply"] = Bytes(doc.reply);
    for (const DocumentEntry& e : doc.entries) {
        if (!e.field) continue;
        const ParamSpec* spec = FieldSpec(doc.kind, e.key);
        Json f = Json::object();
        f["name"] = spec ? spec->name : e.key;
        f["label"] = e.label;
        if (e.index) f["value"] = *e.index;
        if (e.max) f["max"] = *e.max;
        if (!e.raw.empty()) f["raw"] = RawJson(e.raw);
        out[e.key] = std::move(f);
    }
    if (doc.update) out["update"] = UpdateJson(*doc.update);
    if (doc.history) out["history"] = HistoryJson(*doc.history);
    // Non-ASCII text stays as UTF-8 because ensure_ascii is false. The replace handler matters:
    // with the default one dump throws on a byte that is not UTF-8, for example in a version text.
    return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool ParseParamDocument(const std::string& text, ParamDocument& out, std::string& error) {
    // With exceptions turned off a syntax error comes back as a discarded value, which the next
    // line tests.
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
    std::uint8_t kind = 0;
    if (!doc.contains("esc_kind") || !ReadByte(doc["esc_kind"], kind)) {
        error = "The document has no valid \"esc_kind\".";
        return false;
    }
    if (!doc.contains("parameters") || !doc["parameters"].is_array()) {
        error = "The document has no \"parameters\" list.";
        return false;
    }
    // Filled on the side and moved to out at the very end, so a failed parse leaves out as it was.
    ParamDocument read;
    read.kind = kind;
    read.toolVersion = Text(doc, "tool_version");
    read.escVersion = Text(doc, "esc_version");
    read.linkVersion = Text(doc, "link_version");
    for (const Json& p : doc["parameters"]) {
        DocumentEntry entry;
        if (!ReadListEntry(p, entry, error)) return false;
        read.entries.push_back(std::move(entry));
    }
    // Looks for the fields of all kinds, not just of this one; members that nothing here asks for
    // are ignored. Fields land behind the lists, in the order DocumentText writes the two groups.
    for (const std::string& key : FieldKeys()) {
        if (!doc.contains(key)) continue;
        DocumentEntry entry;
        if (!ReadField(doc[key], key, entry, error)) return false;
        read.entries.push_back(std::move(entry));
    }
    if (doc.contains("reply") && !ReadBytes(doc["reply"], read.reply)) {
        error = "The \"reply\" of the document must be a list of bytes.";
        return false;
    }
    if (doc.contains("update")) {
        UpdateRecord update;
        if (!ReadUpdate(doc["update"], update, error)) return false;
        read.update = std::move(update);
    }
    if (doc.contains("history")) {
        HistoryRecord history;
        if (!ReadHistory(doc["history"], history, error)) return false;
        read.history = std::move(history);
    }
    out = std::move(read);
    return true;
}

// error serves twice: the parser's sentence is taken from it and put back behind the path, as in
// "a.json: The file is not a JSON document."
bool ReadParamDocument(const std::string& path, ParamDocument& doc, std::string& error) {
    std::string text;
    const FileReadResult read = ReadRegularFile(path, kMaxDocumentBytes, text);
    if (!read.ok()) {
        error = "Cannot read " + path + ": " + read.reason + ".";
        return false;
    }
    if (!ParseParamDocument(text, doc, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool DocumentReply(const ParamDocument& doc, std::vector<std::uint8_t>& reply) {
    const std::size_t length = ParamReplyLengthFor(doc.kind);
    // A record wins over the document's own reply, and update over history. The choice depends on
    // the record being there, not on its bytes: when the length is known, an update with an empty
    // reply leads on to the entries, not to doc.reply.
    const std::vector<std::uint8_t>* whole = doc.update    ? &doc.update->reply
                                             : doc.history ? &doc.history->reply
                                                           : &doc.reply;
    // Length 0 means there is no known length to check, so any non-empty reply will do; otherwise
    // the size must match exactly. reply is set even when the result is false.
    if (!whole->empty() || length == 0) {
        reply = *whole;
        return !reply.empty() && (length == 0 || reply.size() == length);
    }
    // A document of read --json: the entries' raw bytes, each in its place.
    reply.assign(length, 0);
    // 0 is a valid byte value, so a gap cannot be seen in reply itself and is tracked apart.
    std::vector<bool> carried(length, false);
    for (const ParamSpec& spec : ParamsOfKind(doc.kind)) {
        for (const DocumentEntry& e : doc.entries) {
            const bool names =
                e.field ? e.key == spec.key
                        : (e.key == spec.key || (spec.turboKey && e.key == spec.turboKey));
            // An entry with the wrong number of bytes is passed over whole, which leaves its
            // places uncovered unless another entry fills them.
            if (!names || e.raw.size() != static_cast<std::size_t>(ByteCount(spec))) continue;
            for (std::size_t b = 0; b < e.raw.size(); ++b) {
                // A two-byte parameter at replyByte 6 fills reply[6] and reply[7]. If two entries
                // name the same row, the later one wins.
                const std::size_t at = static_cast<std::size_t>(spec.replyByte) + b;
                if (at >= length) continue;
                reply[at] = e.raw[b];
                carried[at] = true;
            }
        }
    }
    // One uncovered place makes the result false: with a length of 4 and entries for bytes 0, 1
    // and 3, reply[2] is a filler 0 and must not be taken for a real value.
    return std::all_of(carried.begin(), carried.end(), [](bool c) { return c; });
}

std::string ParamDocumentText(const ParamSet& set) { return DocumentText(DocumentOfSet(set)); }

std::string ParamDocumentText(const ParamSet& set, const UpdateRecord& update) {
    ParamDocument doc = DocumentOfSet(set);
    doc.update = update;
    return DocumentText(doc);
}

std::string ParamDocumentText(const ParamSet& set, const HistoryRecord& history) {
    // A note without a kept set has no reply, so for a kind of known length DocumentReply falls
    // back on the entries made here from set.
    ParamDocument doc = DocumentOfSet(set);
    doc.history = history;
    return DocumentText(doc);
}

}  // namespace quorvex
