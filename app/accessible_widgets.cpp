/*
 * Plugs a factory into Qt's accessibility layer and announces changed names and descriptions. When
 * Qt needs an interface for a widget, the factory goes by class name and, for a combo box, by the
 * property that MarkNamedList() sets; for other objects it returns null and Qt goes on looking. Qt
 * keeps an interface once it is made, so a list must be marked before its interface is first asked
 * for.
 */
#include "app/accessible_widgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace quorvex::app {
namespace {

constexpr char kNamedList[] = "quorvexNamedList";

// A combo box as Qt presents one, but named by its accessible name: the
// pop-up list is its first child, an editable list's text field its second.
class NamedListAccessible final : public QAccessibleWidget {
public:
    explicit NamedListAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    // With the name "Power" and the item "62.5%" this gives Name "Power" and Value "62.5%";
    // without an accessible name both are "62.5%".
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Combo()->currentText();
        if (t == QAccessible::Name) {
            const QString name = Combo()->accessibleName();
            return name.isEmpty() ? Combo()->currentText() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Combo()->view() && Combo()->view()->isVisible();
        s.editable = Combo()->isEditable();
        return s;
    }

    // childCount(), child() and indexOfChild() must agree on the order: 0 is the pop-up list, 1
    // the text field. A list that is not editable has one child, so child(1) is null there.
    int childCount() const override { return Combo()->isEditable() && Combo()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->isEditable()) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (Combo()->isEditable() && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    // Both actions toggle: they close the pop-up when it is showing and open it otherwise.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (Combo()->view() && Combo()->view()->isVisible()) {
            Combo()->hidePopup();
        } else {
            Combo()->showPopup();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the constructor takes nothing but a QComboBox.
    QComboBox* Combo() const { return static_cast<QComboBox*>(object()); }
};

// Qt tries the object's own class name first and then those of its base classes, so a marked
// subclass of QComboBox is caught as well.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("QComboBox") && object && object->property(kNamedList).toBool())
        return new NamedListAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("quorvex::app::StatusLine") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() {
    // The initializer runs on the first call only, so further calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

void MarkNamedList(QComboBox* combo) { combo->setProperty(kNamedList, true); }

void SetAccessibleName(QWidget* widget, const QString& name) {
    if (!widget || widget->accessibleName() == name) return;
    widget->setAccessibleName(name);
    // Sent after the text is set, so a reader that asks back at once gets the new name.
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void SetAccessibleDescription(QWidget* widget, const QString& description) {
    if (!widget || widget->accessibleDescription() == description) return;
    widget->setAccessibleDescription(description);
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace quorvex::app
