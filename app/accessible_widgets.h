// Screen-reader interfaces that Qt's own lack for this window: a drop-down
// list named by its caption (on Linux Qt names a combo box by its current
// item, so every list read "combo box 62.5%"), and the outcome strip as a
// status bar.
#pragma once

class QComboBox;
class QString;
class QWidget;

namespace quorvex::app {

// Once per program, before the first list is asked for its interface.
void InstallAccessibleWidgets();

// combo is named by its accessible name, its item being its value.
void MarkNamedList(QComboBox* combo);

// A new name or description for widget, told to a screen reader as it
// changes (Qt sets them without a word); the same text again tells nothing.
void SetAccessibleName(QWidget* widget, const QString& name);
void SetAccessibleDescription(QWidget* widget, const QString& description);

}  // namespace quorvex::app
