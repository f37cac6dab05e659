// The main window's control table: ids, kinds,
// captions, positions and sizes in dialog units, initial visibility and
// flags.  A horizontal unit is a quarter of the dialog font's average
// character width, a vertical one an eighth of its height: 2 pixels each for
// the template's font at 96 dpi.  The Qt dialog builds its controls from it and
// PanelModel takes its starting state from it.
#pragma once

#include <span>

namespace quorvex {

enum class ControlKind {
    Picture,      // bitmap
    GroupBox,
    Label,
    Edit,         // single-line edit field
    Frame,        // black frame (lamp anchor)
    DropList,     // drop-down list that cannot be typed into
    DropCombo,    // drop-down list whose text can be typed into
    SpinButton,   // up-down buttons writing into their buddy field
    PushButton,
    ProgressBar,
};

constexpr int kPixelsPerDialogUnit = 2;
// The client area: as wide as the grid and the command group beside it, as
// tall as the tallest panel shape (the turbo kind's); the layout pass gives
// each shape its own height.
constexpr int kTemplateWidthUnits = 452;
constexpr int kTemplateHeightUnits = 211;

struct ControlSpec {
    int id;
    ControlKind kind;
    const char* caption;  // UTF-8, may be ""
    int x, y, width, height;  // dialog units
    bool visible;
    bool readOnly;
    bool digitsOnly;
    int buddy;  // spin buttons: the field they write into; else 0
};

// All controls of the template in creation (tab) order.
std::span<const ControlSpec> DialogTemplate();

}  // namespace quorvex
