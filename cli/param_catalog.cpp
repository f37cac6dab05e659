#include "cli/param_catalog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "i18n/language_file.h"
#include "params/control_ids.h"
#include "params/gearing.h"
#include "params/param_codec.h"

namespace quorvex::cli {
namespace {

using namespace quorvex::ids;

// A kind's parameters as the codec carries them, with the texts the language
// file gives their lists.  Fields have no items key: the command line names them.
std::vector<ParamSpec> ParamsFromCore(std::uint8_t kind) {
    std::vector<ParamSpec> params;
    for (const ParamPlace& place : ParamPlacesOfKind(kind)) {
        ParamListTexts texts{};
        if (FindParamListTexts(place.control, texts)) {
            params.push_back({ParamForm::List, place.control, texts.labelId, place.replyByte,
                              texts.itemsKey, texts.turboItemsKey});
            continue;
        }
        // The fields stand under the captions of the lists whose places they take.
        switch (place.control) {
        case kSpeedField:
            params.push_back({ParamForm::Speed, place.control, kThrottlePercentLabel,
                              place.replyByte, "speed", nullptr});
            break;
        case kLowEndField:
            params.push_back({ParamForm::LowEnd, place.control, kMotorDirLabel, place.replyByte,
                              "low_end_point", nullptr});
            break;
        case kHighEndField:
            params.push_back({ParamForm::HighEnd, place.control, kNeutralLabel, place.replyByte,
                              "high_end_point", nullptr});
            break;
        default:
            break;
        }
    }
    return params;
}

int ByteCount(const ParamSpec& spec) { return spec.form == ParamForm::Speed ? 2 : 1; }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "4.Percentage Braking " -> "percentage braking".
std::string NormalName(const std::string& s) {
    std::string t = Trim(s);
    std::size_t i = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    if (i > 0 && i < t.size() && t[i] == '.') t = Trim(t.substr(i + 1));
    return Lower(t);
}

// The whole text as a decimal integer, nothing else.
std::optional<int> ParseInt(const std::string& text) {
    const std::string t = Trim(text);
    int v = 0;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, v);
    if (t.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

struct FieldRange {
    int low, high, step;
};

FieldRange RangeOf(const ParamSpec& spec, std::int32_t gearingMax) {
    switch (spec.form) {
        case ParamForm::Speed: return {0, gearingMax, 1};
        // Only values that the byte (value - 1000) / 4 stores exactly.
        case ParamForm::LowEnd: return {1000, 1148, 4};
        case ParamForm::HighEnd: return {1820, 2020, 4};
        case ParamForm::List: break;
    }
    return {0, 0, 1};
}

}  // namespace

const std::vector<ParamSpec>& ParamsOfKind(std::uint8_t kind) {
    static const std::array<std::vector<ParamSpec>, 6> kByKind{
        std::vector<ParamSpec>{}, ParamsFromCore(1), ParamsFromCore(2),
        ParamsFromCore(3),        ParamsFromCore(4), ParamsFromCore(5)};
    return kind < kByKind.size() ? kByKind[kind] : kByKind[0];
}

Snapshot TakeSnapshot(const ControlView& view, std::uint8_t kind, const std::vector<std::uint8_t>& reply,
                      std::int32_t gearingMax) {
    Snapshot s;
    s.kind = kind;
    s.reply = reply;
    s.replyLength = static_cast<std::uint8_t>(reply.size());
    s.gearingMax = gearingMax;
    s.escVersion = view.Text(ids::kEscVersionField);
    s.linkVersion = view.Text(ids::kLinkVersionField);
    const bool turbo = UsesTurboLists(kind, s.replyLength);
    for (const ParamSpec& spec : ParamsOfKind(kind)) {
        ParamValue v;
        v.spec = &spec;
        v.key = (turbo && spec.turboKey) ? spec.turboKey : spec.key;
        v.label = Trim(view.Text(spec.label));
        if (v.label.empty()) v.label = v.key;
        if (spec.form == ParamForm::List) {
            v.index = view.ListSelection(spec.control);
            v.text = v.index >= 0 ? view.ListItem(spec.control, v.index) : std::string();
        } else {
            v.text = view.Text(spec.control);
            v.index = DecimalTextValue(v.text);
        }
        for (int b = 0; b < ByteCount(spec); ++b) {
            const std::size_t at = static_cast<std::size_t>(spec.replyByte + b);
            if (at < reply.size()) v.raw.push_back(reply[at]);
        }
        s.values.push_back(std::move(v));
    }
    return s;
}

const ParamValue* FindParam(const Snapshot& snapshot, const std::string& name) {
    const std::string wanted = NormalName(name);
    if (wanted.empty()) return nullptr;
    for (const ParamValue& v : snapshot.values) {
        if (wanted == Lower(v.key) || wanted == Lower(v.spec->key) ||
            (v.spec->turboKey && wanted == Lower(v.spec->turboKey)))
            return &v;
    }
    for (const ParamValue& v : snapshot.values) {
        if (wanted == NormalName(v.label)) return &v;
    }
    return nullptr;
}

bool ResolveAssignment(const Snapshot& snapshot, const ControlView& view, const Assignment& a,
                       Change& change, std::string& error) {
    const ParamValue* param = FindParam(snapshot, a.name);
    if (!param) {
        std::string known;
        for (const ParamValue& v : snapshot.values) known += (known.empty() ? "" : ", ") + v.key;
        error = "Unknown parameter \"" + a.name + "\" for an ESC of kind " +
                std::to_string(snapshot.kind) + " (known: " + known + ").";
        return false;
    }
    const ParamSpec& spec = *param->spec;
    change.spec = &spec;
    if (spec.form == ParamForm::List) {
        const int count = view.ListCount(spec.control);
        std::optional<int> index = a.index;
        if (!index) {
            for (int i = 0; i < count && !index; ++i)
                if (view.ListItem(spec.control, i) == a.text) index = i;
            for (int i = 0; i < count && !index; ++i)
                if (Lower(Trim(view.ListItem(spec.control, i))) == Lower(Trim(a.text))) index = i;
            if (!index) index = ParseInt(a.text);
        }
        if (!index || *index < 0 || *index >= count) {
            std::string items;
            for (int i = 0; i < count; ++i)
                items += (i ? "|" : "") + view.ListItem(spec.control, i);
            error = "Value \"" + (a.index ? std::to_string(*a.index) : a.text) + "\" of " +
                    param->key + " is neither one of its items (" + items +
                    ") nor an index from 0 to " + std::to_string(count - 1) + ".";
            return false;
        }
        change.newValue = *index;
        return true;
    }
    const std::optional<int> number = a.index ? a.index : ParseInt(a.text);
    const FieldRange range = RangeOf(spec, snapshot.gearingMax);
    if (!number || *number < range.low || *number > range.high ||
        (*number - range.low) % range.step != 0) {
        error = "Value \"" + (a.index ? std::to_string(*a.index) : a.text) + "\" of " + param->key +
                " must be a whole number from " + std::to_string(range.low) + " to " +
                std::to_string(range.high) +
                (range.step > 1 ? " in steps of " + std::to_string(range.step) : std::string()) + ".";
        return false;
    }
    change.newValue = *number;
    return true;
}

void ApplyChanges(ControlView& view, const std::vector<Change>& changes) {
    for (const Change& c : changes) {
        if (c.spec->form == ParamForm::List)
            view.ListSelect(c.spec->control, c.newValue);
        else
            view.SetText(c.spec->control, std::to_string(c.newValue));
    }
}

std::string ValueText(const ControlView& view, const ParamSpec& spec, int value) {
    if (spec.form == ParamForm::List)
        return value >= 0 ? view.ListItem(spec.control, value) : std::string("(none)");
    return std::to_string(value);
}

std::vector<Mismatch> CompareReadBack(const Snapshot& after, const std::vector<std::uint8_t>& sentFrame) {
    std::vector<Mismatch> out;
    if (sentFrame.size() < 2) return out;
    const std::size_t count = sentFrame.size() - 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t sent = sentFrame[i + 1];
        const bool have = i < after.reply.size();
        if (have && after.reply[i] == sent) continue;
        Mismatch m;
        m.replyByte = static_cast<int>(i);
        m.sent = sent;
        if (have) m.stored = after.reply[i];
        m.name = "byte " + std::to_string(i);
        for (const ParamValue& v : after.values) {
            const int first = v.spec->replyByte;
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
