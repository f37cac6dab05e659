/*
 * Derives the lamps' squares and the area around them from where the anchor frame and labels stand
 * now; nothing is kept, so moved controls need a fresh call.
 */
#include "panel/lamp_layout.h"

#include <algorithm>

#include "panel/control_ids.h"

namespace quorvex {
namespace {

Rect LampBeside(int left, const Rect& label) {
    // A 21-pixel label gives side 20 and offset 0; a label under 8 pixels tall is overhung by its
    // lamp.
    const int side = std::max(8, label.Height() - 1);
    const int top = label.top + (label.Height() - side) / 2;
    return {left, top, left + side, top + side};
}

}  // namespace

LampPlaces PlaceLamps(const ControlView& view) {
    const int left = view.ControlRect(ids::kLampAnchor).left;
    LampPlaces places;
    places.usb = LampBeside(left, view.ControlRect(ids::kUsbLampLabel));
    places.esc = LampBeside(left, view.ControlRect(ids::kEscLampLabel));
    places.both = {std::min(places.usb.left, places.esc.left), std::min(places.usb.top, places.esc.top),
                   std::max(places.usb.right, places.esc.right), std::max(places.usb.bottom, places.esc.bottom)};
    return places;
}

}  // namespace quorvex
