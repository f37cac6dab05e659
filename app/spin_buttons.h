// A small up/down button pair standing in for a spin button: each click
// reports its id and direction (+1 up, -1 down); the owner moves the field.
#pragma once

#include <QWidget>
#include <functional>

class QToolButton;

namespace quorvex::app {

class SpinButtons final : public QWidget {
    Q_OBJECT
public:
    SpinButtons(int id, QWidget* parent);
    void SetClickHandler(std::function<void(int id, int direction)> handler) {
        handler_ = std::move(handler);
    }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int id_;
    QToolButton* up_;
    QToolButton* down_;
    std::function<void(int, int)> handler_;
};

}  // namespace quorvex::app
