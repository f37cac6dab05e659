// The parts of the window that a screen reader names but that are no
// control of the template: the two lamps, painted on the client area, stand
// as two labels without text over them, and the outcome strip.
#pragma once

#include <QPointer>
#include <string>

#include "app/lamps.h"
#include "app/presenter/access_names.h"

class QLabel;
class QWidget;

namespace quorvex::app {

class StatusLine;

class AccessParts {
public:
    AccessParts(QWidget* client, StatusLine* strip);
    void PlaceLamps(const LampRects& rects);
    void Name(WindowPart part, const std::string& name);
    QLabel* Lamp(WindowPart lamp) const;  // UsbLamp or EscLamp

private:
    QPointer<QLabel> usb_;
    QPointer<QLabel> esc_;
    QPointer<StatusLine> strip_;
};

}  // namespace quorvex::app
