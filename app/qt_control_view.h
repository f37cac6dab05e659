// The core's view of the main window over real Qt widgets.  It builds the
// window's controls on the client widget, their dialog units counted in the
// template font's base units at the screen's resolution, and answers for
// them, for the menu and for the window by id.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "panel/control_view.h"
#include "panel/dialog_template.h"

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace quorvex::app {

// The window's one text font, the same in both languages: Latin letters
// from the Arial face, Chinese ones from the 宋体 face (or the substitutes a
// Linux desktop has), at one weight, 15 pixels high on a 96-dpi screen and
// scaled to dpi.  The panel, its menu, its toolbar and its status strip all
// draw with it.
QFont WindowTextFont(int dpi);

class QtControlView final : public ControlView {
public:
    // window: the dialog (title, outer geometry); client: parent of the controls.
    QtControlView(QWidget* window, QWidget* client);

    // Creates every control of the template with its id, kind, caption,
    // geometry, visibility and flags.  Group boxes are put behind the rest.
    void BuildControls();
    // The menu on menuBar, in the text font; each entry's action carries its
    // command id in data().
    void BuildMenu(QMenuBar* menuBar);
    // Widgets that get the text font besides the controls (the toolbar, the status strip); those
    // inside the client area inherit it from there.
    void AddFontTarget(QWidget* widget) { fontTargets_.push_back(widget); }
    void SetSpeedAlertRule(std::function<bool()> alert);
    void SetSpinHandler(std::function<void(int id, int direction)> handler);
    // Gives the window the outer size of the last MoveWindow again once its
    // frame is known: a window not yet shown has none, so a size set before
    // the first show counted no frame.  Nothing before any MoveWindow.
    void RefitOuterSize();
    // Pixels the window is taller than the layout asks, for a strip below the
    // client area; MoveWindow and WindowRect leave them out.
    void SetExtraHeight(int pixels) { extraHeight_ = pixels; }

    QWidget* Widget(int id) const;                // nullptr for unknown ids
    QAction* MenuAction(int command) const;        // nullptr when no such entry
    QMenu* TopMenu(int top) const;                 // nullptr outside 0..2
    // The entries of menu top the window was built with, in order: the
    // captions go to them by position, so entries added later (marked with
    // MarkAddedEntry) and their separators are left out.
    QList<QAction*> BuiltEntries(int top) const;
    static void MarkAddedEntry(QAction* action);
    const QFont& TextFont() const { return font_; }
    // A rectangle of the template in dialog units, in client pixels.
    QRect MapDialogRect(int x, int y, int width, int height) const;

    // ControlView.
    void SetText(int id, const std::string& text) override;
    std::string Text(int id) const override;
    void SetVisible(int id, bool visible) override;
    bool IsVisible(int id) const override;
    void SetEnabled(int id, bool enabled) override;
    bool IsEnabled(int id) const override;
    void ListClear(int id) override;
    void ListAppend(int id, const std::string& item) override;
    int ListCount(int id) const override;
    std::string ListItem(int id, int index) const override;
    void ListSelect(int id, int index) override;
    int ListSelection(int id) const override;
    Rect ControlRect(int id) const override;
    void MoveControl(int id, const Rect& rect) override;
    Rect WindowRect() const override;
    void MoveWindow(int x, int y, int width, int height) override;
    Size ScreenSize() const override;
    Size DialogBaseUnits() const override { return units_; }
    Size NonClientSize() const override;
    void FocusControl(int id) override;
    void RepaintControl(int id) override;
    void SetProgressFill(int id, int fillPixels) override;
    void SetMenuCaption(int top, int item, const std::string& text) override;
    // Whether a field shows text whole (true for any other control).
    bool TextFits(int id, const std::string& text) const;
    // How many times a caption's change enabled a menu entry again: greying
    // that follows the session's state is then due again.
    int EntriesReenabled() const { return entriesReenabled_; }
    void SetMenuChecked(int command, bool checked) override;
    void SetCommandTip(int command, const std::string& tip) override;
    bool IsMenuItemPlain(int command) const override;
    void SetWindowTitle(const std::string& title) override;
    void SetAccessibleName(int id, const std::string& name) override;
    void ApplyTextFont(std::uint8_t langFlag) override;

private:
    struct Control {
        ControlKind kind;
        QWidget* widget;
    };
    const Control* Find(int id) const;
    QWidget* Create(const ControlSpec& spec);

    QWidget* window_;
    QWidget* client_;
    std::map<int, Control> controls_;
    std::vector<QMenu*> tops_;
    std::map<int, QAction*> commands_;
    std::vector<QWidget*> fontTargets_;
    std::function<bool()> speedAlert_;
    std::function<void(int, int)> spinHandler_;
    QSize requestedOuter_;  // of the last MoveWindow; invalid before the first
    int extraHeight_ = 0;
    QFont font_;
    QMenuBar* menuBar_ = nullptr;
    Size units_{8, 16};  // of the template font; set by BuildControls
    int entriesReenabled_ = 0;
};

}  // namespace quorvex::app
