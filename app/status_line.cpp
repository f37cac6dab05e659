/*
 * Paints a stored text, wrapped, inside a framed strip and measures the height that text needs.
 * Painting and TextHeight share one rectangle and one wrap option, so a change to either must
 * reach both.
 */
#include "app/status_line.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QTextOption>
#include <cmath>

#include "app/accessible_widgets.h"

namespace quorvex::app {
namespace {

constexpr int kMargin = 3;

QTextOption Wrapping() {
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QFrame(parent) {
    setObjectName("StatusLine");
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void StatusLine::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setToolTip(text);  // the same words, for a copy by eye
    SetAccessibleDescription(this, text);  // a screen reader hears the change
    update();
}

int StatusLine::StripHeight() const {
    // With a line spacing of 16 and a frame width of 1 this gives 4 * 16 + 2 * (3 + 1) = 72
    // pixels.
    return kLines * fontMetrics().lineSpacing() + 2 * (kMargin + frameWidth());
}

QRect StatusLine::TextRect() const { return contentsRect().adjusted(kMargin, kMargin, -kMargin, -kMargin); }

int StatusLine::TextHeight() const {
    const QRectF rect(TextRect());
    // QPainter's layout, measured without painting.
    QImage probe(1, 1, QImage::Format_ARGB32);
    QPainter painter(&probe);
    // A painter on an image does not start with the widget's font, which would skew the
    // measurement.
    painter.setFont(font());
    // The huge height keeps the rectangle from limiting the result, which may exceed TextRect().
    const QRectF needed = painter.boundingRect(QRectF(rect.topLeft(), QSizeF(rect.width(), 1e6)), text_, Wrapping());
    return int(std::ceil(needed.height()));
}

void StatusLine::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(TextRect()), text_, Wrapping());
}

void StatusLine::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // StripHeight follows the font, so the layout has to be told.
    if (event->type() == QEvent::FontChange) updateGeometry();
}

}  // namespace quorvex::app
