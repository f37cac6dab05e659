// The speed field: a line edit that asks, each time it is drawn, whether its
// text is to be red (the value exceeds the gearing maximum).
#pragma once

#include <QLineEdit>
#include <functional>

namespace quorvex::app {

class SpeedEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit SpeedEdit(QWidget* parent);
    // alert: true when the text is to be drawn red; unset means never red.
    void SetAlertRule(std::function<bool()> alert) { alert_ = std::move(alert); }
    // Re-reads the rule and sets the text colour; true when red.
    bool UpdateColour();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<bool()> alert_;
};

}  // namespace quorvex::app
