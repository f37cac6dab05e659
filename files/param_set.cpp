#include "files/param_set.h"

#include <array>

#include "params/control_ids.h"
#include "params/gearing.h"
#include "params/panel_model.h"
#include "params/param_codec.h"

namespace quorvex {
namespace {

using namespace ids;

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// A kind's parameters as the codec carries them, with the texts the language
// file gives their lists.  Fields have no items key: they are named here.
std::vector<ParamSpec> ParamsFromCodec(std::uint8_t kind) {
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

}  // namespace

const std::vector<ParamSpec>& ParamsOfKind(std::uint8_t kind) {
    static const std::array<std::vector<ParamSpec>, 6> kByKind{
        std::vector<ParamSpec>{}, ParamsFromCodec(1), ParamsFromCodec(2),
        ParamsFromCodec(3),       ParamsFromCodec(4), ParamsFromCodec(5)};
    return kind < kByKind.size() ? kByKind[kind] : kByKind[0];
}

int ByteCount(const ParamSpec& spec) { return spec.form == ParamForm::Speed ? 2 : 1; }

ParamSet ReadParamSet(const ControlView& view, std::uint8_t kind,
                      const std::vector<std::uint8_t>& reply, std::int32_t gearingMax) {
    ParamSet s;
    s.kind = kind;
    s.reply = reply;
    s.replyLength = static_cast<std::uint8_t>(reply.size());
    s.gearingMax = gearingMax;
    s.escVersion = view.Text(kEscVersionField);
    s.linkVersion = view.Text(kLinkVersionField);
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

ParamSet DecodeParamSet(const LanguageFile& language, const ControlView& view, std::uint8_t kind,
                        const std::vector<std::uint8_t>& reply, std::int32_t gearingMax) {
    PanelModel panel;
    panel.SetText(kEscVersionField, view.Text(kEscVersionField));
    panel.SetText(kLinkVersionField, view.Text(kLinkVersionField));
    const auto length = static_cast<std::uint8_t>(reply.size());
    FillParamTexts(language, panel, kind, length);
    if (!reply.empty() && (ParamReplyLengthFor(kind) == 0 || reply.size() == ParamReplyLengthFor(kind)))
        ApplyParamReply(kind, reply.data(), panel, gearingMax);
    return ReadParamSet(panel, kind, reply, gearingMax);
}

bool PanelShowsParamSet(const ControlView& view, std::uint8_t kind) {
    const std::vector<ParamSpec>& params = ParamsOfKind(kind);
    if (params.empty()) return false;
    for (const ParamSpec& spec : params) {
        if (spec.form == ParamForm::List && view.ListSelection(spec.control) < 0) return false;
    }
    return true;
}

}  // namespace quorvex
