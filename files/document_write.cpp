#include "files/document_write.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include "base/frames.h"
#include "base/plain_text.h"
#include "params/param_codec.h"

namespace quorvex {
namespace {

// A list's position from its item text (exact, then ignoring case and blanks
// around it), or none.
std::optional<int> ItemPosition(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (LowerAscii(TrimBlanks(items[i])) == LowerAscii(TrimBlanks(text))) return static_cast<int>(i);
    return std::nullopt;
}

// The value of held an entry names: a list by its items key (plain or
// Turbo) or stable name, a field by its member name.
const ParamValue* Named(const ParamSet& held, const DocumentEntry& e) {
    const std::string wanted = LowerAscii(TrimBlanks(e.key));
    for (const ParamValue& v : held.values) {
        const ParamSpec& spec = *v.spec;
        if ((spec.form != ParamForm::List) != e.field) continue;
        if (wanted == LowerAscii(spec.key) || wanted == LowerAscii(spec.name) ||
            (spec.turboKey && wanted == LowerAscii(spec.turboKey)))
            return &v;
    }
    return nullptr;
}

// A value text that names no item and no number.
constexpr int kUnknownText = std::numeric_limits<int>::min();

std::string Shown(const DocumentEntry& e) {
    if (e.index) return "\"" + std::to_string(*e.index) + "\"";
    return "\"" + e.text.value_or("") + "\"";
}

// The rule of every write of a document.  An entry's "index" and "value"
// are what a user edits; its "raw" is what the ESC held when the document
// was written, and the tool always writes the three in agreement.
//  - index and value stand for raw (or the entry gives neither, or index
//    -1: a list whose texts were missing): raw goes out as it is;
//  - index and value agree with each other but not with raw: that is the
//    user's edit, and the index (or the value's item, or number) is encoded;
//  - value names another item than index: which one was edited cannot be
//    told, and the document is refused.
// A document's whole reply (its record's, or "reply") is raw for every
// parameter; an entry's raw that disagrees with it is refused as well.
bool ResolveList(const ParamSet& held, const ParamValue& param, const DocumentEntry& e,
                 const std::vector<std::uint8_t>& bytes, DocumentValue& out, std::string& error) {
    const std::vector<std::string>& items = param.items;
    const int count = static_cast<int>(items.size());
    // The position the entry gives; -1 (index -1, or nothing given) is none.
    int position = e.index.value_or(-1);
    if (e.text && !e.text->empty()) {
        const std::optional<int> named = ItemPosition(items, *e.text);
        if (e.index && named && *e.index != *named) {
            const bool sameText =
                *e.index >= 0 && *e.index < count &&
                LowerAscii(TrimBlanks(items[static_cast<std::size_t>(*e.index)])) == LowerAscii(TrimBlanks(*e.text));
            if (!sameText) {
                error = "The index " + std::to_string(*e.index) + " of " + e.key +
                        " disagrees with its value \"" + *e.text + "\", which is item " +
                        std::to_string(*named) + "; change both, or leave one out.";
                return false;
            }
        }
        if (!e.index) position = named.value_or(WholeInt(*e.text).value_or(kUnknownText));
    }
    if (!bytes.empty()) {
        const std::optional<std::int32_t> stored =
            DecodeParamBytes(held.kind, param.spec->id, bytes, held.gearingMax);
        if (!stored) {
            error = "The \"raw\" of " + e.key + " is not one byte.";
            return false;
        }
        if (position == -1 || position == *stored) {
            out.value = *stored >= 0 && *stored < count ? *stored : -1;
            out.raw = bytes;
            return true;
        }
    }
    if (position == -1) return true;  // names nothing: a list saved without a position or byte
    if (position < 0 || position >= count) {
        std::string itemList;
        for (int i = 0; i < count; ++i)
            itemList += (i ? "|" : "") + items[static_cast<std::size_t>(i)];
        error = "Value " + Shown(e) + " of " + e.key + " is neither one of its items (" + itemList +
                ") nor an index from 0 to " + std::to_string(count - 1) + ".";
        return false;
    }
    out.value = position;
    return true;
}

bool ResolveField(const ParamSet& held, const ParamValue& param, const DocumentEntry& e,
                  const std::vector<std::uint8_t>& bytes, DocumentValue& out, std::string& error) {
    const ParamSpec& spec = *param.spec;
    if (!bytes.empty()) {
        const std::optional<std::int32_t> stored =
            DecodeParamBytes(held.kind, spec.id, bytes, e.max.value_or(held.gearingMax));
        if (!stored) {
            error = "The \"raw\" of " + e.key + " does not hold its " +
                    std::to_string(ByteCount(spec)) + " byte(s).";
            return false;
        }
        // The number as read, whatever the maximum it was read with: its
        // bytes go out as they are, shown as this panel's maximum shows them.
        if (!e.index || *e.index == *stored) {
            out.value = *DecodeParamBytes(held.kind, spec.id, bytes, held.gearingMax);
            out.raw = bytes;
            return true;
        }
    }
    const ParamRange range = RangeOf(spec, held.gearingMax);
    const int number = e.index.value_or(0);
    if (number < range.low || number > range.high || (number - range.low) % range.step != 0) {
        error = "Value " + Shown(e) + " of " + e.key + " must be a whole number from " +
                std::to_string(range.low) + " to " + std::to_string(range.high) +
                (range.step > 1 ? " in steps of " + std::to_string(range.step) : std::string()) +
                ".";
        return false;
    }
    out.value = number;
    return true;
}

// The reply the document keeps whole (its record's, or "reply"), empty when none.
const std::vector<std::uint8_t>& KeptReply(const ParamDocument& doc) {
    return doc.update ? doc.update->reply : doc.history ? doc.history->reply : doc.reply;
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& reply, const ParamSpec& spec) {
    if (reply.empty()) return {};
    const auto first = reply.begin() + spec.replyByte;
    return std::vector<std::uint8_t>(first, first + ByteCount(spec));
}

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) out += (out.empty() ? "" : " ") + std::to_string(b);
    return out;
}

}  // namespace

bool ResolveParamDocument(const ParamDocument& doc, const ParamSet& held,
                          std::vector<DocumentValue>& values, std::string& error) {
    if (doc.kind != held.kind) {
        error = "The document is for an ESC of kind " + std::to_string(doc.kind) + " (" +
                EscKindName(doc.kind) + "), not of kind " + std::to_string(held.kind) + " (" +
                EscKindName(held.kind) + ").";
        return false;
    }
    const std::size_t length = ParamReplyLengthFor(doc.kind);
    const std::vector<std::uint8_t> reply =
        length != 0 ? KeptReply(doc) : std::vector<std::uint8_t>{};
    if (!reply.empty() && reply.size() != length) {
        error = "The document keeps a reply of " + std::to_string(reply.size()) +
                " bytes; an ESC of kind " + std::to_string(doc.kind) + " sends " +
                std::to_string(length) + ".";
        return false;
    }
    std::vector<DocumentValue> resolved;
    // The whole reply names every parameter; the entries then say more.
    for (const ParamValue& v : held.values) {
        if (reply.empty()) break;
        DocumentEntry entry;
        entry.key = v.key;
        entry.field = v.spec->form != ParamForm::List;
        DocumentValue value{v.spec, 0, {}};
        const std::vector<std::uint8_t> bytes = Slice(reply, *v.spec);
        const bool ok = entry.field ? ResolveField(held, v, entry, bytes, value, error)
                                    : ResolveList(held, v, entry, bytes, value, error);
        if (!ok) return false;
        resolved.push_back(std::move(value));
    }
    for (const DocumentEntry& e : doc.entries) {
        const ParamValue* param = Named(held, e);
        if (param == nullptr) {
            std::string known;
            for (const ParamValue& v : held.values)
                known +=
                    (known.empty() ? "" : ", ") + std::string(v.spec->name) + " (" + v.key + ")";
            error = "Unknown parameter \"" + e.key + "\" for an ESC of kind " +
                    std::to_string(held.kind) + " (known: " + (known.empty() ? "none" : known) +
                    ").";
            return false;
        }
        const ParamSpec& spec = *param->spec;
        if (!e.raw.empty() && e.raw.size() != static_cast<std::size_t>(ByteCount(spec))) {
            error = "The \"raw\" of " + e.key + " does not hold its " +
                    std::to_string(ByteCount(spec)) + " byte(s).";
            return false;
        }
        const std::vector<std::uint8_t> whole = Slice(reply, spec);
        if (!e.raw.empty() && !whole.empty() && e.raw != whole) {
            error = "The \"raw\" of " + e.key + " (" + Bytes(e.raw) +
                    ") disagrees with the document's reply, which holds " + Bytes(whole) +
                    " there; change one to match the other.";
            return false;
        }
        DocumentValue value{&spec, -1, {}};
        const std::vector<std::uint8_t>& bytes = e.raw.empty() ? whole : e.raw;
        const bool ok = e.field ? ResolveField(held, *param, e, bytes, value, error)
                                : ResolveList(held, *param, e, bytes, value, error);
        if (!ok) return false;
        const bool namesSomething = !value.raw.empty() || e.field || value.value >= 0;
        if (!namesSomething) continue;
        // A later entry of the same parameter wins.
        std::erase_if(resolved, [&](const DocumentValue& old) { return old.spec == &spec; });
        resolved.push_back(std::move(value));
    }
    values = std::move(resolved);
    return true;
}

void ApplyDocumentValues(ParamSet& set, const std::vector<DocumentValue>& values) {
    for (const DocumentValue& d : values)
        for (ParamValue& v : set.values) {
            if (v.spec != d.spec) continue;
            SetParamValue(v, d.value);
            if (!d.raw.empty()) v.raw = d.raw;
        }
}

bool WholeDocumentSet(const ParamDocument& doc, const ParamSet& held, ParamSet& out,
                      std::string& error) {
    std::vector<std::uint8_t> reply;
    if (ParamReplyLengthFor(doc.kind) == 0) {
        error = "No parameters are known for ESCs of kind " + std::to_string(doc.kind) +
                ", so the document cannot be written back.";
        return false;
    }
    if (!DocumentReply(doc, reply)) {
        error = "The document does not hold every parameter byte of its ESC kind.";
        return false;
    }
    std::vector<DocumentValue> values;
    if (!ResolveParamDocument(doc, held, values, error)) return false;
    for (const ParamValue& v : held.values) {
        if (std::none_of(values.begin(), values.end(),
                         [&](const DocumentValue& d) { return d.spec == v.spec; })) {
            error = "The document holds no value for " + v.key + ".";
            return false;
        }
    }
    out = held;
    ApplyDocumentValues(out, values);
    return true;
}

bool WholeDocumentBytes(const ParamDocument& doc, const ParamSet& held, std::int32_t gearingMax,
                        std::vector<std::uint8_t>& bytes, std::string& error) {
    ParamSet set;
    if (!WholeDocumentSet(doc, held, set, error)) return false;
    bytes = SentParamBytes(set, gearingMax);
    return true;
}

std::vector<std::uint8_t> SentParamBytes(const ParamSet& set, std::int32_t gearingMax) {
    FrameBuffer frame;
    EncodeParamSet(set, gearingMax, frame);
    if (frame.length < 2) return {};
    return std::vector<std::uint8_t>(frame.bytes.begin() + 1,
                                     frame.bytes.begin() + frame.length - 1);
}

}  // namespace quorvex
