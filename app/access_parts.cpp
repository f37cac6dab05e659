/*
 * Gives a screen reader something to hold for lamps that are only painted: two empty labels,
 * hidden until PlaceLamps() has set their rectangles. Name() sends a text to the strip or to one
 * of the lamps.
 */
#include "app/access_parts.h"

#include <QLabel>

#include "app/accessible_widgets.h"
#include "app/status_line.h"

namespace quorvex::app {
namespace {

QLabel* LampLabel(QWidget* client, const char* name) {
    auto* label = new QLabel(client);
    label->setObjectName(name);
    // Clicks pass through to the client area below.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();  // until it has its place
    return label;
}

}  // namespace

AccessParts::AccessParts(QWidget* client, StatusLine* strip)
    : usb_(LampLabel(client, "UsbLamp")), esc_(LampLabel(client, "EscLamp")), strip_(strip) {}

void AccessParts::PlaceLamps(const LampRects& rects) {
    usb_->setGeometry(rects.usb);
    esc_->setGeometry(rects.esc);
    usb_->show();
    esc_->show();
}

void AccessParts::Name(WindowPart part, const std::string& name) {
    const QString text = QString::fromStdString(name);
    if (part == WindowPart::OutcomeStrip) {
        SetAccessibleName(strip_, text);
    } else {
        SetAccessibleName(Lamp(part), text);
    }
}

// Null for a part that is no lamp, or once the label is deleted; SetAccessibleName() accepts null.
QLabel* AccessParts::Lamp(WindowPart lamp) const {
    if (lamp == WindowPart::UsbLamp) return usb_;
    if (lamp == WindowPart::EscLamp) return esc_;
    return nullptr;
}

}  // namespace quorvex::app
