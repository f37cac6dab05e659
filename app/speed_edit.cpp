#include "app/speed_edit.h"

#include <QPalette>

namespace quorvex::app {

SpeedEdit::SpeedEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { UpdateColour(); });
}

bool SpeedEdit::UpdateColour() {
    const bool red = alert_ && alert_();
    const QColor wanted = red ? QColor(255, 0, 0) : parentWidget()->palette().color(QPalette::Text);
    if (palette().color(QPalette::Text) != wanted) {
        QPalette pal = palette();
        pal.setColor(QPalette::Text, wanted);
        setPalette(pal);
    }
    return red;
}

void SpeedEdit::paintEvent(QPaintEvent* event) {
    // Changing the palette here schedules one more paint, after which the
    // colour no longer changes.
    UpdateColour();
    QLineEdit::paintEvent(event);
}

}  // namespace quorvex::app
