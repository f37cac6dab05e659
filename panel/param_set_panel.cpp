#include "panel/param_set_panel.h"

#include "base/plain_text.h"
#include "panel/control_ids.h"
#include "params/gearing.h"

namespace quorvex {

using namespace ids;

ParamSet ReadParamSet(const ControlView& view, std::uint8_t kind,
                      const std::vector<std::uint8_t>& reply, std::int32_t gearingMax) {
    ParamSet s = BlankParamSet(kind, reply, gearingMax);
    s.escVersion = view.Text(kEscVersionField);
    s.linkVersion = view.Text(kLinkVersionField);
    for (const ParamSpec& spec : ParamsOfKind(kind)) {
        ParamValue v = BlankParamValue(spec, s);
        v.label = TrimBlanks(view.Text(spec.label));
        if (v.label.empty()) v.label = v.key;
        if (spec.form == ParamForm::List) {
            v.index = view.ListSelection(spec.control);
            v.text = v.index >= 0 ? view.ListItem(spec.control, v.index) : std::string();
            for (int i = 0; i < view.ListCount(spec.control); ++i)
                v.items.push_back(view.ListItem(spec.control, i));
        } else {
            v.text = view.Text(spec.control);
            v.index = DecimalTextValue(v.text);
        }
        s.values.push_back(std::move(v));
    }
    return s;
}

ParamSet DecodeParamSet(const LanguageFile& language, const ControlView& view, std::uint8_t kind,
                        const std::vector<std::uint8_t>& reply, std::int32_t gearingMax) {
    ParamSet s = DecodeParamSet(language, kind, reply, gearingMax);
    s.escVersion = view.Text(kEscVersionField);
    s.linkVersion = view.Text(kLinkVersionField);
    return s;
}

void ShowParamSet(const ParamSet& set, ControlView& view) {
    for (const ParamValue& v : set.values) {
        if (v.spec->form == ParamForm::List)
            view.ListSelect(v.spec->control, v.index);
        else
            view.SetText(v.spec->control, v.text);
    }
}

bool PanelShowsParamSet(const ControlView& view, std::uint8_t kind,
                        const std::vector<bool>& keep) {
    const std::vector<ParamSpec>& params = ParamsOfKind(kind);
    if (params.empty()) return false;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamSpec& spec = params[i];
        const bool kept = i < keep.size() && keep[i];
        if (spec.form == ParamForm::List && !kept && view.ListSelection(spec.control) < 0)
            return false;
    }
    return true;
}

}  // namespace quorvex
