#include "panel/control_captions.h"

#include <cstdint>
#include <optional>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

using namespace ids;

struct Naming {
    int control;
    int label;
};

// The controls that are no parameter's list.
constexpr Naming kOthers[] = {
    {kCellsField, kCellsLabel},          {kPoleField, kPoleLabel},   {kKvField, kKvLabel},
    {kGearField, kGearLabel},            {kPinionField, kPinionLabel},
    {kEscVersionField, kEscVersionLabel}, {kLinkVersionField, kLinkVersionLabel},
};

}  // namespace

int NamingLabelOf(int control) {
    for (const Naming& n : kOthers)
        if (n.control == control) return n.label;
    const std::optional<ParamId> shown = ParamShownIn(control);
    if (!shown) return 0;
    // A number stands under the caption of the row it takes; the row is the
    // same for every kind that has the number.
    for (std::uint8_t kind : {ESC_AIR, ESC_CAR, ESC_CAR_TURBO, ESC_AIR_BEC, ESC_MULTI})
        if (const ParamSpec* spec = FindParam(kind, *shown)) return CaptionOf(spec->row);
    return CaptionOf(*shown);
}

}  // namespace quorvex
