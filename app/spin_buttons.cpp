/*
 * Stacks two arrow buttons and turns each click, including the repeats of a held button, into one
 * handler call with the stored id and +1 or -1; without a handler a click does nothing.
 */
#include "app/spin_buttons.h"

#include <QToolButton>

namespace quorvex::app {

SpinButtons::SpinButtons(int id, QWidget* parent)
    : QWidget(parent), id_(id), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);  // held down, it keeps stepping like a spin button
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(6, 6));
    }
    connect(up_, &QToolButton::clicked, this, [this] {
        if (handler_) handler_(id_, +1);
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (handler_) handler_(id_, -1);
    });
}

void SpinButtons::resizeEvent(QResizeEvent*) {
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 21 gives 10 above and 11 below.
    down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace quorvex::app
