/*
 * Turns a NAME=VALUE request into a Change checked against one parameter set, puts changes into a
 * set, and compares a reply with the frame that was sent. ResolveAssignment looks the name up with
 * FindParam, and the parameter's form then picks ResolveList or ResolveField. No state is kept
 * between calls. A change is tied to its value by the address of the spec, so the set it is
 * applied to must share its spec objects with the set it was resolved against.
 */
#include "cli/param_catalog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "base/plain_text.h"
#include "i18n/language_file.h"
#include "params/param_codec.h"

namespace quorvex::cli {
namespace {

// "4.Percentage Braking " -> "percentage braking".
std::string NormalName(const std::string& s) {
    std::string t = TrimBlanks(s);
    std::size_t i = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    // Digits go only with a dot behind them: "4.Brake" becomes "brake", while "4 Brake" and a bare
    // "4" stay whole.
    if (i > 0 && i < t.size() && t[i] == '.') t = TrimBlanks(t.substr(i + 1));
    return LowerAscii(t);
}

}  // namespace

const ParamValue* FindParam(const ParamSet& snapshot, const std::string& name) {
    const std::string wanted = NormalName(name);
    // An empty name would otherwise match a value whose key or label is empty.
    if (wanted.empty()) return nullptr;
    for (const ParamValue& v : snapshot.values) {
        if (wanted == LowerAscii(v.spec->name) || wanted == LowerAscii(v.key) ||
            wanted == LowerAscii(v.spec->key) ||
            (v.spec->turboKey && wanted == LowerAscii(v.spec->turboKey)))
            return &v;
    }
    // Labels get a pass of their own after all names and keys, so one parameter's label cannot
    // hide another's key.
    for (const ParamValue& v : snapshot.values) {
        if (wanted == NormalName(v.label)) return &v;
    }
    return nullptr;
}

namespace {

std::string Quoted(const Assignment& a) {
    return "\"" + (a.index ? std::to_string(*a.index) : a.text) + "\"";
}

// A list's position from its item text (exact, then ignoring case and blanks
// around it), or none.
std::optional<int> ItemPosition(const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == text) return static_cast<int>(i);
    // The loose comparison waits until no item matches exactly, so items that differ only in case
    // can still be told apart.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (LowerAscii(TrimBlanks(items[i])) == LowerAscii(TrimBlanks(text))) return static_cast<int>(i);
    return std::nullopt;
}

bool ResolveList(const ParamValue& param, const Assignment& a, Change& change, std::string& error) {
    const std::vector<std::string>& items = param.items;
    const int count = static_cast<int>(items.size());
    std::optional<int> index = a.index;
    if (!index && !a.text.empty()) {
        index = ItemPosition(items, a.text);
        // Item text goes before position: with the items "2", "3" and "4", the text "3" gives
        // position 1, not 3.
        if (!index) index = WholeInt(a.text);
    }
    // An empty list has a count of 0, so every index is refused here.
    if (!index || *index < 0 || *index >= count) {
        std::string itemList;
        for (int i = 0; i < count; ++i) itemList += (i ? "|" : "") + items[static_cast<std::size_t>(i)];
        error = "Value " + Quoted(a) + " of " + param.key + " is neither one of its items (" +
                itemList + ") nor an index from 0 to " + std::to_string(count - 1) + ".";
        return false;
    }
    change.newValue = *index;
    return true;
}

bool ResolveField(const ParamSet& snapshot, const ParamValue& param, const Assignment& a,
                  Change& change, std::string& error) {
    const ParamSpec& spec = *param.spec;
    const std::optional<int> number = a.index ? a.index : WholeInt(a.text);
    const ParamRange range = RangeOf(spec, snapshot.gearingMax);
    // Steps count from the low end, not from zero: with low 1 and step 2, 5 passes (4 % 2 is 0)
    // and 4 fails (3 % 2 is 1). The step must not be 0, since it divides.
    if (!number || *number < range.low || *number > range.high ||
        (*number - range.low) % range.step != 0) {
        error = "Value " + Quoted(a) + " of " + param.key + " must be a whole number from " +
                std::to_string(range.low) + " to " + std::to_string(range.high) +
                (range.step > 1 ? " in steps of " + std::to_string(range.step) : std::string()) + ".";
        return false;
    }
    change.newValue = *number;
    return true;
}

}  // namespace

bool ResolveAssignment(const ParamSet& snapshot, const Assignment& a, Change& change,
                       std::string& error) {
    const ParamValue* param = FindParam(snapshot, a.name);
    if (!param) {
        std::string known;
        for (const ParamValue& v : snapshot.values)
            known += (known.empty() ? "" : ", ") + std::string(v.spec->name) + " (" + v.key + ")";
        error = "Unknown parameter \"" + a.name + "\" for an ESC of kind " +
                std::to_string(snapshot.kind) + " (known: " + known + ").";
        return false;
    }
    // Drops any raw bytes left from an earlier use, which would be sent in place of newValue.
    change = {};
    change.spec = param->spec;
    return param->spec->form == ParamForm::List ? ResolveList(*param, a, change, error)
                                                : ResolveField(snapshot, *param, a, change, error);
}

void ApplyChanges(ParamSet& set, const std::vector<Change>& changes) {
    for (const Change& c : changes)
        for (ParamValue& v : set.values) {
            if (v.spec != c.spec) continue;
            SetParamValue(v, c.newValue);
            // Comes after SetParamValue so that the change's own bytes are the ones that stay.
            if (!c.raw.empty()) v.raw = c.raw;
        }
}

std::vector<Mismatch> CompareReadBack(const ParamSet& after, const std::vector<std::uint8_t>& sentFrame) {
    std::vector<Mismatch> out;
    // A shorter frame would make the unsigned subtraction below wrap round to a huge count.
    if (sentFrame.size() < 2) return out;
    const std::size_t count = sentFrame.size() - 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t sent = sentFrame[i + 1];
        // A reply that ends early gives one mismatch for each missing byte; reply bytes beyond the
        // count are ignored.
        const bool have = i < after.reply.size();
        if (have && after.reply[i] == sent) continue;
        Mismatch m;
        m.replyByte = static_cast<int>(i);
        m.sent = sent;
        if (have) m.stored = after.reply[i];
        m.name = "byte " + std::to_string(i);
        for (const ParamValue& v : after.values) {
            const int first = v.spec->replyByte;
            // A two-byte field at reply byte 3 covers 3 and 4, and each differing byte is listed
            // separately under the same key.
            if (static_cast<int>(i) >= first && static_cast<int>(i) < first + ByteCount(*v.spec)) {
                m.name = v.key;
                break;
            }
        }
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace quorvex::cli
