// The panel's shape for the connected ESC kind: compact or turbo layout,
// the calculator of the air kinds, the multi kind's end-point fields, the
// update-only state and the emptying of the lists before a write.
#pragma once

#include <cstdint>

#include "panel/control_view.h"

namespace quorvex {

// Outer window sizes with the template font's base units at 96 dpi and the
// reference frame (ControlView's defaults); other units scale the client area.
// The client area is as wide as the template, so the group boxes end inside;
// the calculator's row and the turbo group each add to the grid's height.
constexpr int kCompactWidth = 910, kCompactHeight = 366;
constexpr int kCalculatorHeight = 428;
constexpr int kTurboWidth = 910, kTurboHeight = 470;

// Bottom edges in dialog units of the panel's three heights: the grid alone,
// the grid with the calculator's row, the grid with the turbo group; and the
// client area's room below them.
enum class PanelRows { Grid, Calculator, Turbo };
constexpr int kGridBottomUnits = 153;
constexpr int kCalculatorBottomUnits = 184;
constexpr int kTurboBottomUnits = 205;
constexpr int kBottomMarginUnits = 6;
constexpr int BottomUnits(PanelRows rows) {
    return rows == PanelRows::Turbo        ? kTurboBottomUnits
           : rows == PanelRows::Calculator ? kCalculatorBottomUnits
                                             : kGridBottomUnits;
}

// recordedBottom: 0 until the first pass records the window's bottom edge.
void LayoutPass(ControlView& view, bool escConnected, std::uint8_t kind, int& recordedBottom);
void ShowGearingCalculator(ControlView& view, std::uint8_t kind);
// The panel of kind as a first read gives it: every control that some
// kind shows, hides or greys goes back to the template's state first, then
// kind's own controls are shown (the calculator of the air kinds, the
// multirotor's end points).  A kind without a parameter block keeps the
// template's panel.  The turbo group is LayoutPass's.
void ShapePanelForKind(ControlView& view, std::uint8_t kind);
void ShowMultiPanel(ControlView& view);
void DisableParamPanel(ControlView& view);
// Undoes DisableParamPanel once a normal ESC answers (the multi kind's
// greyed lists are greyed again when its parameters are shown).
void EnableParamPanel(ControlView& view);
void EmptyParamLists(ControlView& view, std::uint8_t kind);

}  // namespace quorvex
