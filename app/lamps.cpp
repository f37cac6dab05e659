#include "app/lamps.h"

#include <QPainter>

namespace quorvex::app {
namespace {
void PaintLamp(QPainter& painter, const QRect& rect, bool on) {
    // Outline on the rectangle's edge pixels, fill inside, as a GDI rectangle draws.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(on ? QColor(0, 255, 0) : QColor(255, 0, 0));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}
}  // namespace

LampRects ToLampRects(const LampPlaces& places) {
    auto q = [](const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); };
    return {q(places.usb), q(places.esc), q(places.both)};
}

void PaintLamps(QPainter& painter, const LampRects& rects, bool linkReady, bool escConnected) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintLamp(painter, rects.usb, linkReady);
    PaintLamp(painter, rects.esc, escConnected);
    painter.restore();
}

}  // namespace quorvex::app
