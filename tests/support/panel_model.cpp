#include "support/panel_model.h"

#include "panel/control_ids.h"

namespace quorvex {
namespace {

// Outer frame around the template's client area: thin fixed borders, and a
// title bar plus the menu bar above the client area.
constexpr int kFrameSide = 3;
constexpr int kFrameTop = 3 + 22 + 20;
constexpr int kFrameBottom = 3;

bool IsList(ControlKind kind) {
    return kind == ControlKind::DropList || kind == ControlKind::DropCombo;
}

}  // namespace

PanelModel::PanelModel() {
    for (const ControlSpec& spec : DialogTemplate()) {
        Control c;
        c.kind = spec.kind;
        c.text = spec.caption;
        c.visible = spec.visible;
        c.rect = {spec.x * kPixelsPerDialogUnit, spec.y * kPixelsPerDialogUnit,
                  (spec.x + spec.width) * kPixelsPerDialogUnit,
                  (spec.y + spec.height) * kPixelsPerDialogUnit};
        controls_[spec.id] = std::move(c);
    }
    const int width = kTemplateWidthUnits * kPixelsPerDialogUnit + 2 * kFrameSide;
    const int height = kTemplateHeightUnits * kPixelsPerDialogUnit + kFrameTop + kFrameBottom;
    const int left = (screen_.width - width) / 2;
    const int top = (screen_.height - height) / 2;
    window_ = {left, top, left + width, top + height};

    menu_ = {
        {0, -1, 0, "File"},
        {0, 0, ids::kCmdExportData, "Export Data"},
        {0, 1, ids::kCmdImportData, "Import Data"},
        {0, 2, ids::kCmdEnglish, "English"},
        {0, 3, ids::kCmdChinese, "Chinese"},
        {0, 4, ids::kCmdExit, "Exit"},
        {1, -1, 0, "Operation"},
        {1, 0, ids::kCmdRestore, "Restore Default Data"},
        {2, -1, 0, "Help"},
        {2, 0, ids::kCmdHelp, "Help"},
        {2, 1, ids::kCmdAbout, "About"},
    };
}

PanelModel::Control* PanelModel::Find(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

const PanelModel::Control* PanelModel::Find(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

void PanelModel::SetText(int id, const std::string& text) {
    if (Control* c = Find(id)) c->text = text;
}

std::string PanelModel::Text(int id) const {
    const Control* c = Find(id);
    return c ? c->text : std::string();
}

void PanelModel::SetVisible(int id, bool visible) {
    if (Control* c = Find(id)) c->visible = visible;
}

bool PanelModel::IsVisible(int id) const {
    const Control* c = Find(id);
    return c && c->visible;
}

void PanelModel::SetEnabled(int id, bool enabled) {
    if (Control* c = Find(id)) c->enabled = enabled;
}

bool PanelModel::IsEnabled(int id) const {
    const Control* c = Find(id);
    return c && c->enabled;
}

void PanelModel::ListClear(int id) {
    Control* c = Find(id);
    if (!c || !IsList(c->kind)) return;
    c->items.clear();
    c->selection = -1;
    c->text.clear();
}

void PanelModel::ListAppend(int id, const std::string& item) {
    Control* c = Find(id);
    if (c && IsList(c->kind)) c->items.push_back(item);
}

int PanelModel::ListCount(int id) const {
    const Control* c = Find(id);
    return c ? static_cast<int>(c->items.size()) : 0;
}

std::string PanelModel::ListItem(int id, int index) const {
    const Control* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return {};
    return c->items[static_cast<std::size_t>(index)];
}

void PanelModel::ListSelect(int id, int index) {
    Control* c = Find(id);
    if (!c || !IsList(c->kind)) return;
    if (index < 0 || index >= static_cast<int>(c->items.size())) {
        c->selection = -1;
        c->text.clear();
        return;
    }
    c->selection = index;
    c->text = c->items[static_cast<std::size_t>(index)];
}

int PanelModel::ListSelection(int id) const {
    const Control* c = Find(id);
    return c ? c->selection : -1;
}

Rect PanelModel::ControlRect(int id) const {
    const Control* c = Find(id);
    return c ? c->rect : Rect{};
}

void PanelModel::MoveControl(int id, const Rect& rect) {
    if (Control* c = Find(id)) c->rect = rect;
}

Rect PanelModel::WindowRect() const { return window_; }

void PanelModel::MoveWindow(int x, int y, int width, int height) {
    window_ = {x, y, x + width, y + height};
}

Size PanelModel::ScreenSize() const { return screen_; }

Size PanelModel::NonClientSize() const { return {2 * kFrameSide, kFrameTop + kFrameBottom}; }

void PanelModel::FocusControl(int id) {
    if (Find(id)) focused_ = id;
}

void PanelModel::RepaintControl(int id) {
    if (Control* c = Find(id)) ++c->repaints;
}

void PanelModel::SetProgressFill(int id, int fillPixels) {
    if (Control* c = Find(id)) c->progress = fillPixels;
}

void PanelModel::SetAccessibleName(int id, const std::string& name) {
    if (Control* c = Find(id)) c->accessibleName = name;
}

std::string PanelModel::AccessibleName(int id) const {
    const Control* c = Find(id);
    return c ? c->accessibleName : std::string();
}

void PanelModel::SetMenuCaption(int top, int item, const std::string& text) {
    for (MenuEntry& e : menu_) {
        if (e.top == top && e.item == item) e.caption = text;
    }
}

void PanelModel::SetMenuChecked(int command, bool checked) {
    for (MenuEntry& e : menu_) {
        if (command != 0 && e.command == command) e.checked = checked;
    }
}

bool PanelModel::IsMenuItemPlain(int command) const {
    for (const MenuEntry& e : menu_) {
        if (command != 0 && e.command == command) return !e.checked;
    }
    return false;
}

void PanelModel::SetWindowTitle(const std::string& title) { title_ = title; }

void PanelModel::ApplyTextFont(std::uint8_t langFlag) { font_ = langFlag != 0 ? 1 : 0; }

int PanelModel::ProgressFill(int id) const {
    const Control* c = Find(id);
    return c ? c->progress : 0;
}

int PanelModel::RepaintCount(int id) const {
    const Control* c = Find(id);
    return c ? c->repaints : 0;
}

std::string PanelModel::MenuCaption(int top, int item) const {
    for (const MenuEntry& e : menu_) {
        if (e.top == top && e.item == item) return e.caption;
    }
    return {};
}

bool PanelModel::IsMenuChecked(int command) const {
    for (const MenuEntry& e : menu_) {
        if (command != 0 && e.command == command) return e.checked;
    }
    return false;
}

std::vector<std::string> PanelModel::ListItems(int id) const {
    const Control* c = Find(id);
    return c ? c->items : std::vector<std::string>{};
}

}  // namespace quorvex
