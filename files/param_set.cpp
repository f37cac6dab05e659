#include "files/param_set.h"

#include <array>
#include <optional>

#include "base/plain_text.h"
#include "params/gearing.h"
#include "params/param_codec.h"

namespace quorvex {

ParamSet BlankParamSet(std::uint8_t kind, const std::vector<std::uint8_t>& reply,
                       std::int32_t gearingMax) {
    ParamSet s;
    s.kind = kind;
    s.reply = reply;
    s.replyLength = static_cast<std::uint8_t>(reply.size());
    s.gearingMax = gearingMax;
    return s;
}

ParamValue BlankParamValue(const ParamSpec& spec, const ParamSet& set) {
    ParamValue v;
    v.spec = &spec;
    v.key = (UsesTurboLists(set.kind, set.replyLength) && spec.turboKey) ? spec.turboKey : spec.key;
    for (int b = 0; b < ByteCount(spec); ++b) {
        const std::size_t at = static_cast<std::size_t>(spec.replyByte + b);
        if (at < set.reply.size()) v.raw.push_back(set.reply[at]);
    }
    return v;
}

const std::vector<ParamSpec>& ParamsOfKind(std::uint8_t kind) { return ParamTable(kind); }

ParamSet DecodeParamSet(const LanguageFile& language, std::uint8_t kind,
                        const std::vector<std::uint8_t>& reply, std::int32_t gearingMax) {
    ParamSet s = BlankParamSet(kind, reply, gearingMax);
    const std::vector<ParamRowText> rows = ParamRowTexts(language, kind, s.replyLength);
    const bool decodable = !reply.empty() && (ParamReplyLengthFor(kind) == 0 ||
                                              reply.size() == ParamReplyLengthFor(kind));
    const ParamValues decoded =
        decodable ? DecodeParamValues(kind, reply.data(), gearingMax) : ParamValues{};
    const std::vector<ParamSpec>& params = ParamsOfKind(kind);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamSpec& spec = params[i];
        ParamValue v = BlankParamValue(spec, s);
        for (const ParamRowText& row : rows) {
            if (row.row == spec.row) v.label = TrimBlanks(row.label);
            if (row.row == spec.id) v.items = row.items;
        }
        if (v.label.empty()) v.label = v.key;
        // The codec decodes in table order.
        const std::optional<std::int32_t> value = i < decoded.size() ? decoded[i] : std::nullopt;
        if (spec.form == ParamForm::List)
            SetParamValue(v, value.value_or(-1));
        else if (value)
            SetParamValue(v, *value);
        else
            v.index = 0;  // a field never filled reads as 0 with no text
        s.values.push_back(std::move(v));
    }
    return s;
}

// In a list of four items 3 is accepted, while 4 and -1 both give index -1 and an empty text.
// Number fields take any value unchecked.
void SetParamValue(ParamValue& value, int newValue) {
    if (value.spec->form != ParamForm::List) {
        value.index = newValue;
        value.text = std::to_string(newValue);
        return;
    }
    const bool inside = newValue >= 0 && newValue < static_cast<int>(value.items.size());
    value.index = inside ? newValue : -1;
    value.text = inside ? value.items[static_cast<std::size_t>(newValue)] : std::string();
}

// Gives the text for the position passed in, not for the value's current one, so it can describe
// another state of the same parameter.
std::string ShownText(const ParamValue& value, int position) {
    if (value.spec->form != ParamForm::List) return std::to_string(position);
    if (position < 0 || position >= static_cast<int>(value.items.size())) return "(none)";
    return value.items[static_cast<std::size_t>(position)];
}

bool ShowsItsBytes(const ParamValue& value, std::uint8_t kind, std::int32_t gearingMax) {
    const std::optional<std::int32_t> decoded =
        DecodeParamBytes(kind, value.spec->id, value.raw, gearingMax);
    if (!decoded) return false;
    if (value.spec->form != ParamForm::List)
        return FieldValue(value.spec->id, value.text) == *decoded;
    const bool inside = *decoded >= 0 && *decoded < static_cast<int>(value.items.size());
    return value.index == (inside ? *decoded : -1);
}

void EncodeParamSet(const ParamSet& set, FrameBuffer& frame) {
    EncodeParamSet(set, set.gearingMax, frame);
}

void EncodeParamSet(const ParamSet& set, std::int32_t gearingMax, FrameBuffer& frame) {
    ParamValues values;
    std::vector<bool> keep;
    std::vector<std::uint8_t> reply(ParamReplyLengthFor(set.kind), 0);
    for (const ParamSpec& place : ParamsOfKind(set.kind)) {
        std::optional<std::int32_t> value;
        bool kept = false;
        for (const ParamValue& v : set.values) {
            if (v.spec->id != place.id) continue;
            if (v.spec->form == ParamForm::List)
                value = v.index < 0 ? std::nullopt : std::optional<std::int32_t>(v.index);
            else
                value = FieldValue(place.id, v.text);
            kept = ShowsItsBytes(v, set.kind, set.gearingMax);
            for (std::size_t b = 0; kept && b < v.raw.size(); ++b)
                reply.at(static_cast<std::size_t>(place.replyByte) + b) = v.raw[b];
        }
        values.push_back(value);
        keep.push_back(kept);
    }
    EncodeParamValues(set.kind, values, gearingMax, frame, reply, keep);
}

}  // namespace quorvex
