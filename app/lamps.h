// The two connection lamps, placed by panel/lamp_layout.h: green when their
// flag is set, red otherwise, outlined in black.
#pragma once

#include <QRect>

#include "panel/lamp_layout.h"

class QPainter;

namespace quorvex::app {

struct LampRects {
    QRect usb;   // upper lamp: link box ready
    QRect esc;   // lower lamp: ESC answering
    QRect both;  // the area every lamp change repaints
};

// What the two lamps show: green when set.
struct LampFlags {
    bool linkReady = false;     // upper lamp
    bool escConnected = false;  // lower lamp
    bool operator==(const LampFlags&) const = default;
};

// The lamps' places as Qt rectangles.
LampRects ToLampRects(const LampPlaces& places);
void PaintLamps(QPainter& painter, const LampRects& rects, bool linkReady, bool escConnected);

}  // namespace quorvex::app
