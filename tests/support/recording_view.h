// A ControlView that forwards every call to another view (normally a
// PanelModel) and keeps a log of the texts written to controls and of the
// progress-bar fills, so that tests can see values that were shown only for
// a moment (such as "100%" during the last pause of a firmware update).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "panel/control_view.h"

namespace quorvex::test {

class RecordingView final : public ControlView {
public:
    explicit RecordingView(ControlView& inner) : inner_(inner) {}

    // Every text written to control id, oldest first.
    std::vector<std::string> TextsOf(int id) const;
    // Every fill given to progress bar id, oldest first.
    std::vector<int> FillsOf(int id) const;
    void ClearLog() { texts_.clear(); fills_.clear(); }

    void SetText(int id, const std::string& text) override;
    std::string Text(int id) const override { return inner_.Text(id); }
    void SetVisible(int id, bool visible) override { inner_.SetVisible(id, visible); }
    bool IsVisible(int id) const override { return inner_.IsVisible(id); }
    void SetEnabled(int id, bool enabled) override { inner_.SetEnabled(id, enabled); }
    bool IsEnabled(int id) const override { return inner_.IsEnabled(id); }
    void ListClear(int id) override { inner_.ListClear(id); }
    void ListAppend(int id, const std::string& item) override { inner_.ListAppend(id, item); }
    int ListCount(int id) const override { return inner_.ListCount(id); }
    std::string ListItem(int id, int index) const override { return inner_.ListItem(id, index); }
    void ListSelect(int id, int index) override { inner_.ListSelect(id, index); }
    int ListSelection(int id) const override { return inner_.ListSelection(id); }
    Rect ControlRect(int id) const override { return inner_.ControlRect(id); }
    void MoveControl(int id, const Rect& rect) override { inner_.MoveControl(id, rect); }
    Rect WindowRect() const override { return inner_.WindowRect(); }
    void MoveWindow(int x, int y, int width, int height) override {
        inner_.MoveWindow(x, y, width, height);
    }
    Size ScreenSize() const override { return inner_.ScreenSize(); }
    void FocusControl(int id) override { inner_.FocusControl(id); }
    void RepaintControl(int id) override { inner_.RepaintControl(id); }
    void SetProgressFill(int id, int fillPixels) override;
    void SetMenuCaption(int top, int item, const std::string& text) override {
        inner_.SetMenuCaption(top, item, text);
    }
    void SetMenuChecked(int command, bool checked) override { inner_.SetMenuChecked(command, checked); }
    bool IsMenuItemPlain(int command) const override { return inner_.IsMenuItemPlain(command); }
    void SetWindowTitle(const std::string& title) override { inner_.SetWindowTitle(title); }
    void SetAccessibleName(int id, const std::string& name) override { inner_.SetAccessibleName(id, name); }
    void ApplyTextFont(std::uint8_t langFlag) override { inner_.ApplyTextFont(langFlag); }

private:
    ControlView& inner_;
    std::vector<std::pair<int, std::string>> texts_;
    std::vector<std::pair<int, int>> fills_;
};

}  // namespace quorvex::test
