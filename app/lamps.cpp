#include "app/lamps.h"

#include <QPainter>

namespace quorvex::app {
namespace {
constexpr int kLampSide = 20;
constexpr int kLampSpacing = 30;  // top of the lower lamp below the top of the upper one

void PaintLamp(QPainter& painter, const QRect& rect, bool on) {
    // Outline on the rectangle's edge pixels, fill inside, as a GDI rectangle draws.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(on ? QColor(0, 255, 0) : QColor(255, 0, 0));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}
}  // namespace

LampRects PlaceLamps(QPoint anchor) {
    LampRects rects;
    rects.usb = QRect(anchor, QSize(kLampSide, kLampSide));
    rects.esc = QRect(anchor + QPoint(0, kLampSpacing), QSize(kLampSide, kLampSide));
    rects.both = QRect(anchor, QSize(kLampSide, kLampSpacing + kLampSide));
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
