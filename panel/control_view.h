// panel/'s view of the main window: its controls by numeric id (see
// control_ids.h), the window's geometry and menu, and the text font.  The Qt
// dialog implements it over real widgets; the tests' PanelModel
// (tests/support/panel_model.h) in memory.
#pragma once

#include <cstdint>
#include <string>

namespace quorvex {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

class ControlView {
public:
    virtual ~ControlView() = default;

    // Caption or field text (UTF-8).  Unknown ids read "" and ignore writes.
    virtual void SetText(int id, const std::string& text) = 0;
    virtual std::string Text(int id) const = 0;
    virtual void SetVisible(int id, bool visible) = 0;
    virtual bool IsVisible(int id) const = 0;
    virtual void SetEnabled(int id, bool enabled) = 0;
    virtual bool IsEnabled(int id) const = 0;

    // Drop-down lists: never sorted; positions count from 0.
    virtual void ListClear(int id) = 0;  // also clears the selection and an editable list's text
    virtual void ListAppend(int id, const std::string& item) = 0;
    virtual int ListCount(int id) const = 0;
    virtual std::string ListItem(int id, int index) const = 0;  // "" outside the items
    // Selects position index; an index outside 0..count-1 leaves no selection.
    virtual void ListSelect(int id, int index) = 0;
    virtual int ListSelection(int id) const = 0;  // -1 when nothing is selected

    // Geometry in pixels: controls in client coordinates, the window's outer
    // rectangle in screen coordinates.
    virtual Rect ControlRect(int id) const = 0;
    virtual void MoveControl(int id, const Rect& rect) = 0;
    virtual Rect WindowRect() const = 0;
    virtual void MoveWindow(int x, int y, int width, int height) = 0;  // also shows it
    virtual Size ScreenSize() const = 0;
    // The dialog's base units in pixels: the average character width and the
    // character height of the dialog's font at the screen's resolution.  The
    // template's own font gives 8 x 16 at 96 dpi: two pixels to a dialog unit.
    virtual Size DialogBaseUnits() const { return {8, 16}; }
    // What the frame and the menu bar add to the client area's size.
    virtual Size NonClientSize() const { return {6, 48}; }

    virtual void FocusControl(int id) = 0;
    virtual void RepaintControl(int id) = 0;  // at once; the speed field re-reads its colour rule
    // Progress bar: fill the first fillPixels of its width, the rest empty.
    virtual void SetProgressFill(int id, int fillPixels) = 0;

    // The menu: caption of a top-level entry (item -1) or of the entry at
    // position item of top-level entry top.  Each entry keeps its command.
    virtual void SetMenuCaption(int top, int item, const std::string& text) = 0;
    virtual void SetMenuChecked(int command, bool checked) = 0;
    // The tool tip of the toolbar button of a command; "" gives it back its
    // built-in tip.  Views without a toolbar ignore it.
    virtual void SetCommandTip(int /*command*/, const std::string& /*tip*/) {}
    // True when the command's entry exists and is neither checked, grayed nor disabled.
    virtual bool IsMenuItemPlain(int command) const = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    // The name a screen reader gives control id, for one that shows no
    // caption of its own (a list, a field).  Views without one ignore it.
    virtual void SetAccessibleName(int /*id*/, const std::string& /*name*/) {}
    // Replaces the text font of every child control: langFlag != 0 the
    // Chinese face, else the Latin one.
    virtual void ApplyTextFont(std::uint8_t langFlag) = 0;
};

}  // namespace quorvex
