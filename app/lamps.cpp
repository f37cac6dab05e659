#include "app/lamps.h"

#include <QPainter>
#include <algorithm>

namespace quorvex::app {
namespace {
// A lamp centred on its label's line of text.
QRect LampBeside(int left, const QRect& label) {
    const int side = std::max(8, label.height() - 1);
    return QRect(left, label.top() + (label.height() - side) / 2, side, side);
}

void PaintLamp(QPainter& painter, const QRect& rect, bool on) {
    // Outline on the rectangle's edge pixels, fill inside, as a GDI rectangle draws.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(on ? QColor(0, 255, 0) : QColor(255, 0, 0));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}
}  // namespace

LampRects PlaceLamps(int anchorLeft, const QRect& usbLabel, const QRect& escLabel) {
    LampRects rects;
    rects.usb = LampBeside(anchorLeft, usbLabel);
    rects.esc = LampBeside(anchorLeft, escLabel);
    rects.both = rects.usb | rects.esc;
    return rects;
}

void PaintLamps(QPainter& painter, const LampRects& rects, bool linkReady, bool escConnected) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintLamp(painter, rects.usb, linkReady);
    PaintLamp(painter, rects.esc, escConnected);
    painter.restore();
}

}  // namespace quorvex::app
