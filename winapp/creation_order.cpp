#include "winapp/creation_order.h"

#include <algorithm>

#include "panel/control_captions.h"
#include "panel/dialog_template.h"
#include "panel/tab_order.h"

namespace quorvex::win {

std::vector<int> ControlCreationOrder() {
    std::vector<int> order;
    const auto placed = [&order](int id) { return std::find(order.begin(), order.end(), id) != order.end(); };
    const auto place = [&](int id) {
        if (id != 0 && !placed(id)) order.push_back(id);
    };
    for (int id : TabOrder()) {
        place(NamingLabelOf(id));
        place(id);
        for (const ControlSpec& spec : DialogTemplate())
            if (spec.kind == ControlKind::SpinButton && spec.buddy == id) place(spec.id);
    }
    for (const ControlSpec& spec : DialogTemplate())
        if (spec.kind != ControlKind::GroupBox) place(spec.id);
    for (const ControlSpec& spec : DialogTemplate()) place(spec.id);
    return order;
}

}  // namespace quorvex::win
