// The core's view of the main window over real Win32 controls.  It creates
// the template's controls as children of the window, their dialog units
// counted in the template font's base units at the window's resolution, and
// answers for them, for the menu and for the window by id.
//
// The controls are created in the keyboard's order (panel/tab_order.h), each
// caption label just before the control it names: Windows walks the tab
// order and takes a list's or a field's accessible name from the static text
// before it in that same order.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "panel/control_view.h"
#include "panel/dialog_template.h"

namespace quorvex::win {

class Win32ControlView final : public ControlView {
public:
    explicit Win32ControlView(HWND window);
    ~Win32ControlView() override;
    Win32ControlView(const Win32ControlView&) = delete;
    Win32ControlView& operator=(const Win32ControlView&) = delete;

    // Creates every control of the template with its id, kind, caption,
    // geometry, visibility and flags, and the fonts at the window's dpi.
    void BuildControls();
    // The menu bar of the window; each entry carries its command id.
    void BuildMenu();
    HMENU Menu() const { return menu_; }
    HMENU TopMenu(int top) const;  // nullptr outside 0..2
    // The commands of the entries the window was built with, menu by menu:
    // SetMenuCaption counts positions among these, so entries added later
    // by other parts do not move them.
    const std::vector<int>& BuiltEntries(int top) const;

    // Pixels the window is taller than the layout asks, for the strip below
    // the panel; MoveWindow and WindowRect leave them out.
    void SetExtraHeight(int pixels) { extraHeight_ = pixels; }
    // The toolbar's tips go through here (SetCommandTip).
    void SetTipHandler(std::function<void(int command, const std::string& tip)> handler) {
        tipHandler_ = std::move(handler);
    }
    // The child windows that are no control of the template but draw text
    // (the toolbar, the outcome strip) get the text font as well.
    void AddFontTarget(HWND window) { fontTargets_.push_back(window); }

    // The window moved to a screen of another resolution: the units, the
    // controls' places and the text font follow it.
    void Rescale(int dpi);

    HWND Control(int id) const;  // nullptr for unknown ids
    ControlKind KindOf(int id) const;
    HFONT TextFont() const { return textFont_; }
    bool ChineseFont() const { return chinese_; }
    int Dpi() const { return dpi_; }
    // A rectangle of the template in dialog units, in client pixels.
    Rect MapDialogRect(int x, int y, int width, int height) const;
    // The name last given to control id for a screen reader.
    std::string AccessibleName(int id) const;
    // The tip a read-only field shows when the pointer rests on it: its
    // whole text when the field is too narrow for it, else none.
    std::string FieldTip(int id) const;
    // Whether text fits field id whole in its font (a field of no text
    // fits anything).
    bool TextFits(int id, const std::string& text) const;
    // Ids in the order the controls were created (the keyboard's and the
    // accessibility's order).
    const std::vector<int>& CreationOrder() const { return order_; }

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
    void SetMenuChecked(int command, bool checked) override;
    void SetCommandTip(int command, const std::string& tip) override;
    bool IsMenuItemPlain(int command) const override;
    void SetWindowTitle(const std::string& title) override;
    void SetAccessibleName(int id, const std::string& name) override;
    void ApplyTextFont(std::uint8_t langFlag) override;

private:
    struct Placed {
        ControlKind kind;
        HWND window;
        Rect rect;  // as placed, the closed height of a list
    };
    const Placed* Find(int id) const;
    HWND Create(const ControlSpec& spec);
    void PlaceList(const Placed& control);
    void UpdateFieldTip(int id);
    void ReplaceFont(bool chinese);

    HWND window_;
    std::map<int, Placed> controls_;
    std::vector<int> order_;
    std::map<int, std::string> names_;
    HWND fieldTips_ = nullptr;  // the read-only fields' tool tips
    std::map<int, std::wstring> tipTexts_;
    HMENU menu_ = nullptr;
    std::vector<HMENU> tops_;
    std::vector<std::vector<int>> builtEntries_;
    std::vector<HWND> fontTargets_;
    std::function<void(int, const std::string&)> tipHandler_;
    int extraHeight_ = 0;
    int dpi_ = 96;
    bool chinese_ = false;
    HFONT textFont_ = nullptr;
    Size units_{8, 16};
};

}  // namespace quorvex::win
