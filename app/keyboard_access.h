// The window without a mouse: Tab walks the controls in the panel's tab
// order, F10 opens the menu bar's first menu with its first entry picked
// (Left and Right go on to the next menus), and Up and Down step a field
// as its spin buttons would.
#pragma once

#include <functional>

class QMenuBar;
class QWidget;

namespace quorvex::app {

class QtControlView;

// Chains the controls of view in TabOrder(); no other control of the
// window takes the focus, so the chain holds every one that does.
void ApplyTabOrder(const QtControlView& view);

// Focus to FirstInputControl, where the keyboard starts and comes back
// after each command; nothing when no control takes input.
void FocusFirstInput(QtControlView& view);

// F10 anywhere in window opens menuBar's first menu.
void InstallMenuKey(QWidget* window, QMenuBar* menuBar);
void OpenFirstMenu(QMenuBar* menuBar);

// Up and Down in a field with spin buttons step it as its buttons would:
// step receives the spin button's id and +1 or -1.  A field whose buttons
// are hidden or greyed keeps the keys.
void InstallSpinKeys(const QtControlView& view, std::function<void(int spin, int direction)> step);

}  // namespace quorvex::app
