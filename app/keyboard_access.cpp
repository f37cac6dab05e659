#include "app/keyboard_access.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "app/qt_control_view.h"
#include "panel/gearing_panel.h"
#include "panel/tab_order.h"

namespace quorvex::app {

void ApplyTabOrder(const QtControlView& view) {
    QWidget* previous = nullptr;
    for (int id : TabOrder()) {
        QWidget* widget = view.Widget(id);
        if (!widget) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void FocusFirstInput(QtControlView& view) {
    if (const int id = FirstInputControl(view)) view.FocusControl(id);
}

void InstallMenuKey(QWidget* window, QMenuBar* menuBar) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F10), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, menuBar, [menuBar] { OpenFirstMenu(menuBar); });
}

void OpenFirstMenu(QMenuBar* menuBar) {
    for (QAction* top : menuBar->actions()) {
        if (!top->isVisible() || !top->isEnabled() || !top->menu()) continue;
        menuBar->setActiveAction(top);
        // Picked as Alt and the menu's key picks it, so that Enter runs it
        // and a screen reader names it.
        for (QAction* entry : top->menu()->actions()) {
            if (entry->isSeparator() || !entry->isVisible() || !entry->isEnabled()) continue;
            top->menu()->setActiveAction(entry);
            break;
        }
        return;
    }
}

namespace {

// Takes Up and Down from its field before the field reads them.
class SpinKeys final : public QObject {
public:
    SpinKeys(QWidget* field, const QWidget* spin, int spinId, std::function<void(int, int)> step)
        : QObject(field), spin_(spin), spinId_(spinId), step_(std::move(step)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || spin_->isHidden() ||
            !spin_->isEnabled())
            return false;
        if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) return false;
        step_(spinId_, key->key() == Qt::Key_Up ? 1 : -1);
        return true;
    }

private:
    const QWidget* spin_;
    int spinId_;
    std::function<void(int, int)> step_;
};

}  // namespace

void InstallSpinKeys(const QtControlView& view, std::function<void(int spin, int direction)> step) {
    for (const SpinSpec& spec : SpinSpecs()) {
        QWidget* field = view.Widget(spec.field);
        const QWidget* spin = view.Widget(spec.spin);
        if (field && spin) new SpinKeys(field, spin, spec.spin, step);
    }
}

}  // namespace quorvex::app
