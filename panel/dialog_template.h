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
constexpr int kTemplateWidthUnits = 313;
constexpr int kTemplateHeightUnits = 295;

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
