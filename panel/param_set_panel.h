// Parameter sets and the window's panel: a set read from the panel's values,
// shown on it, and whether it shows a whole one.
#pragma once

#include <cstdint>
#include <vector>

#include "files/param_set.h"
#include "i18n/language_file.h"
#include "panel/control_view.h"

namespace quorvex {

// The panel's values of every parameter of kind, with the raw bytes of reply
// (missing bytes are left out of raw).
ParamSet ReadParamSet(const ControlView& view, std::uint8_t kind,
                      const std::vector<std::uint8_t>& reply, std::int32_t gearingMax);
// The same with the versions the panel shows.
ParamSet DecodeParamSet(const LanguageFile& language, const ControlView& view, std::uint8_t kind,
                        const std::vector<std::uint8_t>& reply, std::int32_t gearingMax);
// Shows set's positions and field numbers on the panel (its lists filled already).
void ShowParamSet(const ParamSet& set, ControlView& view);
// Whether the panel shows a whole parameter set of kind: the kind has a
// parameter block and each of its lists has a selection or is one that keep
// marks (ParamsOfKind order: still as read, its byte goes out as read).  Any
// other list without one would go out as the kind's default byte.
bool PanelShowsParamSet(const ControlView& view, std::uint8_t kind,
                        const std::vector<bool>& keep = {});

}  // namespace quorvex
