// An in-memory ControlView holding the state of every control of the dialog
// template (texts, visibility, enabled state, list items and selection,
// geometry, menu): the window's panel for the tests, the fuzzers and the
// benchmarks, which run the presenter without Qt.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "panel/control_view.h"
#include "panel/dialog_template.h"

namespace quorvex {

class PanelModel final : public ControlView {
public:
    // Controls from the dialog template, window 626 x 590 + frame centred on
    // a 1920 x 1080 screen, the menu with its built-in captions.
    PanelModel();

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
    Size NonClientSize() const override;
    void FocusControl(int id) override;
    void RepaintControl(int id) override;
    void SetProgressFill(int id, int fillPixels) override;
    void SetMenuCaption(int top, int item, const std::string& text) override;
    void SetMenuChecked(int command, bool checked) override;
    bool IsMenuItemPlain(int command) const override;
    void SetWindowTitle(const std::string& title) override;
    void SetAccessibleName(int id, const std::string& name) override;
    void ApplyTextFont(std::uint8_t langFlag) override;

    // Test helpers.
    int ProgressFill(int id) const;
    int FocusedControl() const { return focused_; }
    int RepaintCount(int id) const;  // RepaintControl calls on id so far
    std::string MenuCaption(int top, int item) const;
    bool IsMenuChecked(int command) const;
    const std::string& WindowTitle() const { return title_; }
    std::string AccessibleName(int id) const;  // "" before one was given
    int FontFlag() const { return font_; }  // -1 before the first ApplyTextFont
    std::vector<std::string> ListItems(int id) const;

private:
    struct Control {
        std::string text;
        std::string accessibleName;
        bool visible = true;
        bool enabled = true;
        std::vector<std::string> items;
        int selection = -1;
        Rect rect;
        int progress = 0;
        int repaints = 0;
        ControlKind kind = ControlKind::Label;
    };
    struct MenuEntry {
        int top, item, command;
        std::string caption;
        bool checked = false;
    };
    Control* Find(int id);
    const Control* Find(int id) const;

    // Hashed: the presenter sets every control of the panel on some ticks.
    std::unordered_map<int, Control> controls_;
    std::vector<MenuEntry> menu_;
    Rect window_;
    Size screen_{1920, 1080};
    int focused_ = 0;
    std::string title_;
    int font_ = -1;
};

}  // namespace quorvex
