/*
 * Builds parameter sets from the panel or from a reply, puts a set back on the panel, and checks
 * that no list lacks a needed selection. The work follows ParamsOfKind order, and ControlOf finds
 * the control for each parameter.
 */
#include "panel/param_set_panel.h"

#include "base/plain_text.h"
#include "panel/control_ids.h"
#include "panel/param_controls.h"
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
        // The caption is looked up by row, since a number has no caption of its own and borrows
        // that of the list it replaces. A caption that is blank after trimming falls back to the
        // key.
        v.label = TrimBlanks(view.Text(CaptionOf(spec.row)));
        if (v.label.empty()) v.label = v.key;
        const int control = ControlOf(spec.id);
        if (spec.form == ParamForm::List) {
            v.index = view.ListSelection(control);
            v.text = v.index >= 0 ? view.ListItem(control, v.index) : std::string();
            for (int i = 0; i < view.ListCount(control); ++i)
                v.items.push_back(view.ListItem(control, i));
        } else {
            v.text = view.Text(control);
            // For a number, index holds the value itself and not a position: the text "1148" gives
            // 1148.
            v.index = DecimalTextValue(v.text);
        }
        s.values.push_back(std::move(v));
    }
    return s;
}

ParamSet DecodeParamSet(const LanguageFile& language, const ControlView& view, std::uint8_t kind,
                        const std::vector<std::uint8_t>& reply, std::int32_t gearingMax) {
    // This picks the overload without a view, so the values come from reply and edits on the panel
    // are not in the result.
    ParamSet s = DecodeParamSet(language, kind, reply, gearingMax);
    s.escVersion = view.Text(kEscVersionField);
    s.linkVersion = view.Text(kLinkVersionField);
    return s;
}

void ShowParamSet(const ParamSet& set, ControlView& view) {
    for (const ParamValue& v : set.values) {
        if (v.spec->form == ParamForm::List)
            view.ListSelect(ControlOf(v.spec->id), v.index);
        else
            view.SetText(ControlOf(v.spec->id), v.text);
    }
}

bool PanelShowsParamSet(const ControlView& view, std::uint8_t kind,
                        const std::vector<bool>& keep) {
    const std::vector<ParamSpec>& params = ParamsOfKind(kind);
    if (params.empty()) return false;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamSpec& spec = params[i];
        // A keep shorter than the parameter list marks nothing past its end, so with the default
        // empty keep each list needs a selection. Number fields are not checked.
        const bool kept = i < keep.size() && keep[i];
        if (spec.form == ParamForm::List && !kept && view.ListSelection(ControlOf(spec.id)) < 0)
            return false;
    }
    return true;
}

}  // namespace quorvex
