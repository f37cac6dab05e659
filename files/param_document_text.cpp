// A small JSON writer for the one document the core writes; its layout is
// that of the usual pretty printers (two-space indent, "key": value).
#include "files/param_document_text.h"

#include <cstdio>
#include <utility>
#include <variant>
#include <vector>

#include "base/frames.h"

namespace quorvex {
namespace {

// Length of the UTF-8 sequence at s[i], 0 when it is not valid there.
std::size_t Utf8Length(const std::string& s, std::size_t i) {
    // The result is 1 to 4 for a valid sequence. One cut off by the end of s gives 0, as does a
    // stray continuation byte.
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // C0 and C1 end in the 0 below: they could only start a two-byte form of a character that fits
    // in one byte.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // Only the second byte can have a narrower range. After E0 and F0 it shuts out overlong
        // forms, after ED the surrogates U+D800 to U+DFFF, and after F4 all above U+10FFFF.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= s.size()) return 0;
        const unsigned char b = at(i + k);
        if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
    }
    return n;
}

// How many bytes one U+FFFD stands for at an invalid sequence: the lead byte
// and the continuation bytes that fitted before the one that did not, which
// is then read afresh.
std::size_t InvalidLength(const std::string& s, std::size_t i) {
    // Expects that Utf8Length gave 0 at i. The result is at least 1, which keeps the loop of
    // AppendString moving.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0xC2 || c > 0xF4) return 1;
    const std::size_t want = c <= 0xDF ? 2 : c <= 0xEF ? 3 : 4;
    std::size_t k = 1;
    for (; k < want && i + k < s.size(); ++k) {
        // Tests the first k + 1 bytes by filling the sequence up with 80, valid as any third or
        // fourth byte. For E2 82 41 the probe E2 82 80 passes, then E2 82 41 fails, so 2 is
        // returned: one U+FFFD stands for E2 82, and the letter A is read next.
        const std::string probe = s.substr(i, k + 1) + std::string(want - k - 1, '\x80');
        if (Utf8Length(probe, 0) == 0) break;
    }
    return k;
}

void AppendString(std::string& out, const std::string& s) {
    out += '"';
    // i moves by a different amount on each path, so the loop header leaves it alone; a new path
    // has to advance it itself.
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = Utf8Length(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            i += InvalidLength(s, i);
            continue;
        }
        // A valid multi-byte character is copied as it is. It must leave before the switch, which
        // writes and passes just one byte.
        if (n > 1) {
            out.append(s, i, n);
            i += n;
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

// A value of the document: a number, a text, a list or an object (keys in order).
// A member is a struct of its own, not a std::pair: the vectors are declared
// while Value is still incomplete, which a pair cannot be instantiated with
// (clang rejects it; libstdc++ only tolerates it under GCC).
struct Value;
struct Member;
using Members = std::vector<Member>;
using Items = std::vector<Value>;
struct Value {
    // Append has one branch for each alternative; a new one needs its own branch, or it prints
    // nothing.
    std::variant<long long, std::string, Items, Members, bool> v;
};
struct Member {
    Member(std::string k, Value v) : key(std::move(k)), value(std::move(v)) {}
    std::string key;
    Value value;
};

// depth counts the containers around value. Its children are indented by two more blanks than its
// closing bracket: 2 and 0 at the top, 4 and 2 one level down. The opening bracket gets no indent,
// as the caller has just written the indent or the key in front of it.
void Append(std::string& out, const Value& value, int depth) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string close(static_cast<std::size_t>(depth) * 2, ' ');
    if (const auto* n = std::get_if<long long>(&value.v)) {
        out += std::to_string(*n);
    } else if (const auto* b = std::get_if<bool>(&value.v)) {
        out += *b ? "true" : "false";
    } else if (const auto* s = std::get_if<std::string>(&value.v)) {
        AppendString(out, *s);
    } else if (const auto* items = std::get_if<Items>(&value.v)) {
        if (items->empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < items->size(); ++i) {
            out += indent;
            Append(out, (*items)[i], depth + 1);
            out += i + 1 < items->size() ? ",\n" : "\n";
        }
        out += close + "]";
    } else if (const auto* members = std::get_if<Members>(&value.v)) {
        if (members->empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        for (std::size_t i = 0; i < members->size(); ++i) {
            out += indent;
            AppendString(out, (*members)[i].key);
            out += ": ";
            Append(out, (*members)[i].value, depth + 1);
            out += i + 1 < members->size() ? ",\n" : "\n";
        }
        out += close + "}";
    }
}

Value Number(long long n) { return Value{n}; }
// Makes the std::string first: with older standard libraries a bare literal given to the variant
// would pick bool.
Value Text(std::string s) { return Value{std::move(s)}; }

Value RawBytes(const ParamValue& v) {
    if (v.raw.size() == 1) return Number(v.raw[0]);
    Items bytes;
    for (std::uint8_t b : v.raw) bytes.push_back(Number(b));
    return Value{std::move(bytes)};
}

}  // namespace

namespace {

// The order of the members here is their order in the text: header, parameters, reply, then number
// fields. Every value needs a valid spec, which is used without a test.
Members DocumentMembers(const ParamSet& s) {
    Members doc{
        {"format", Text(kDocumentFormat)},
        {"version", Number(kDocumentVersion)},
        {"tool_version", Text(QUORVEX_VERSION)},
        {"esc_kind", Number(s.kind)},
        {"esc_kind_name", Text(EscKindName(s.kind))},
        {"esc_version", Text(s.escVersion)},
        {"link_version", Text(s.linkVersion)},
    };
    Items params;
    for (const ParamValue& v : s.values) {
        if (v.spec->form != ParamForm::List) continue;
        params.push_back(Value{Members{{"key", Text(v.key)},
                                       {"name", Text(v.spec->name)},
                                       {"label", Text(v.label)},
                                       {"index", Number(v.index)},
                                       {"value", Text(v.text)},
                                       {"raw", RawBytes(v)}}});
    }
    // Added even when empty, because ParseParamDocument refuses a document without the list.
    doc.emplace_back("parameters", Value{std::move(params)});
    if (s.values.empty() && !s.reply.empty()) {
        // A kind without known parameters: its reply is all there is to keep.
        Items bytes;
        for (std::uint8_t b : s.reply) bytes.push_back(Number(b));
        doc.emplace_back("reply", Value{std::move(bytes)});
    }
    for (const ParamValue& v : s.values) {
        if (v.spec->form == ParamForm::List) continue;
        Members field{{"name", Text(v.spec->name)},
                      {"label", Text(v.label)},
                      {"value", Number(v.index)}};
        if (v.spec->form == ParamForm::Speed) field.emplace_back("max", Number(s.gearingMax));
        field.emplace_back("raw", RawBytes(v));
        doc.emplace_back(v.key, Value{std::move(field)});
    }
    return doc;
}

// Takes doc by value so that callers can hand the whole tree over by a move; Append then starts at
// depth 0.
std::string Render(Members doc) {
    std::string out;
    Append(out, Value{std::move(doc)}, 0);
    return out + "\n";
}

}  // namespace

std::string ParamDocumentText(const ParamSet& s) { return Render(DocumentMembers(s)); }

namespace {

// Keeps a list even for one byte, [7] and not 7, unlike RawBytes, since ReadBytes takes nothing
// but a list for reply, after and sent.
Value ByteList(const std::vector<std::uint8_t>& bytes) {
    Items items;
    for (std::uint8_t b : bytes) items.push_back(Number(b));
    return Value{std::move(items)};
}

}  // namespace

std::string ParamDocumentText(const ParamSet& s, const UpdateRecord& update) {
    Members doc = DocumentMembers(s);
    // completed is wrapped as a bool, not through Number, so it prints true or false; ReadUpdate
    // refuses 1 or 0.
    Members record{{"completed", Value{update.completed}}, {"reply", ByteList(update.reply)}};
    if (!update.timeUtc.empty()) record.emplace_back("time_utc", Text(update.timeUtc));
    if (update.after) record.emplace_back("after", ByteList(*update.after));
    if (!update.afterVersion.empty()) record.emplace_back("after_version", Text(update.afterVersion));
    if (!update.writtenBack.empty()) record.emplace_back("written_back", Text(update.writtenBack));
    doc.emplace_back("update", Value{std::move(record)});
    return Render(std::move(doc));
}

std::string ParamDocumentText(const ParamSet& s, const HistoryRecord& history) {
    Members doc = DocumentMembers(s);
    Members record{{"command", Text(history.command)}, {"time", Text(history.time)}};
    // A note of a write whose set was not kept has before_kept false in place of reply, and no
    // sent below. For a kept set nothing says true, since ReadHistory assumes it.
    if (history.beforeKept) record.emplace_back("reply", ByteList(history.reply));
    else record.emplace_back("before_kept", Value{false});
    if (!history.timeUtc.empty()) record.emplace_back("time_utc", Text(history.timeUtc));
    if (history.beforeKept) record.emplace_back("sent", ByteList(history.sent));
    if (history.after) record.emplace_back("after", ByteList(*history.after));
    doc.emplace_back("history", Value{std::move(record)});
    return Render(std::move(doc));
}

}  // namespace quorvex
