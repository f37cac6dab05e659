// The two connection lamps: squares at the left edge of the hidden frame
// kLampAnchor, each beside its label and as tall as it less a pixel (20 x 20
// at 96 dpi), green when their flag is set, red otherwise, outlined in black.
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

// anchorLeft: left edge of the frame kLampAnchor; usbLabel, escLabel: the
// lamps' labels; all in client coordinates.
LampRects PlaceLamps(int anchorLeft, const QRect& usbLabel, const QRect& escLabel);
void PaintLamps(QPainter& painter, const LampRects& rects, bool linkReady, bool escConnected);

}  // namespace quorvex::app
