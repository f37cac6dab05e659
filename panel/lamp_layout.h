// Where the two connection lamps stand: squares at the left edge of the
// hidden frame kLampAnchor, each centred on its label (kUsbLampLabel,
// kEscLampLabel) and one pixel less than the label is tall, 20 x 20 at 96 dpi.
#pragma once

#include "panel/control_view.h"

namespace quorvex {

struct LampPlaces {
    Rect usb;   // upper lamp: link box ready
    Rect esc;   // lower lamp: ESC answering
    Rect both;  // the area every lamp change repaints
};

// In client pixels, from the controls as the view has placed them.
LampPlaces PlaceLamps(const ControlView& view);

}  // namespace quorvex
