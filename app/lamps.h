// The two connection lamps: 20 x 20 squares placed from the hidden frame
// kLampAnchor, green when their flag is set, red otherwise, outlined in black.
#pragma once

#include <QRect>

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

// anchor: top-left corner of the frame kLampAnchor in client coordinates.
LampRects PlaceLamps(QPoint anchor);
void PaintLamps(QPainter& painter, const LampRects& rects, bool linkReady, bool escConnected);

}  // namespace quorvex::app
