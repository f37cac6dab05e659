/*
 * Builds the window's controls and menu from tables and lets callers reach them by control id,
 * menu position or command. BuildControls turns each template rectangle into pixels and records it
 * in controls_ with the window and its kind; later calls look the id up there, and an unknown one
 * is ignored or gets a default answer. It has to run before text is measured or the window
 * rescaled, because the dpi, the base units and the text font come from it. ApplyTextFont and
 * Rescale both go through ReplaceFont, which also refits the lists.
 */
#include "winapp/win32_control_view_windows.h"

#include <commctrl.h>

#include <algorithm>

#include "panel/control_ids.h"
#include "panel/tab_order.h"
#include "winapp/accessible_name_windows.h"
#include "winapp/creation_order.h"
#include "winapp/wide_text_windows.h"
#include "winapp/window_fonts_windows.h"

namespace quorvex::win {
namespace {

struct MenuEntry {
    int top;
    const char* caption;
    int command;
};
// The menu with its built-in captions; the language captions replace them.
constexpr const char* kTopCaptions[] = {"&File", "&Operation", "&Help"};
// The order of the rows within one top menu is the item position SetMenuCaption counts by: "Exit"
// is item 4 of menu 0, "About" item 1 of menu 2.
constexpr MenuEntry kMenuEntries[] = {
    {0, "Export Data", ids::kCmdExportData},
    {0, "Import Data", ids::kCmdImportData},
    {0, "English", ids::kCmdEnglish},
    {0, "Chinese", ids::kCmdChinese},
    {0, "Exit", ids::kCmdExit},
    {1, "Restore Default Data", ids::kCmdRestore},
    {2, "Help", ids::kCmdHelp},
    {2, "About", ids::kCmdAbout},
};

// Lines a drop-down list shows before it scrolls.
constexpr int kListLines = 10;

const ControlSpec* SpecOf(int id) {
    for (const ControlSpec& spec : DialogTemplate())
        if (spec.id == id) return &spec;
    return nullptr;
}

bool InTabOrder(int id) {
    const auto order = TabOrder();
    return std::find(order.begin(), order.end(), id) != order.end();
}

bool IsList(ControlKind kind) { return kind == ControlKind::DropList || kind == ControlKind::DropCombo; }

// The buffer has room for the terminator, and the result is cut to the characters really copied,
// so a failed read gives an empty string.
std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(std::size_t(std::max(0, length)) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(std::size_t(std::max(0, got)));
    return text;
}

}  // namespace

Win32ControlView::Win32ControlView(HWND window) : window_(window) {}

Win32ControlView::~Win32ControlView() {
    if (textFont_) DeleteObject(textFont_);
}

// Makes the window for one template row, without its font and without recording it; BuildControls
// does both. Returns null when the window cannot be created, and the id then stays out of
// controls_.
HWND Win32ControlView::Create(const ControlSpec& spec) {
    const std::wstring caption = Widen(spec.caption);
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (spec.visible ? WS_VISIBLE : 0);
    if (InTabOrder(spec.id)) style |= WS_TABSTOP;
    DWORD extended = 0;
    const wchar_t* windowClass = L"STATIC";
    int height = 0;  // 0: the rectangle's
    switch (spec.kind) {
    case ControlKind::Picture: style |= SS_BITMAP; break;
    case ControlKind::GroupBox: windowClass = L"BUTTON"; style |= BS_GROUPBOX; break;
    case ControlKind::Label: style |= SS_LEFT | SS_NOPREFIX; break;
    case ControlKind::Edit:
        windowClass = L"EDIT";
        extended |= WS_EX_CLIENTEDGE;
        style |= ES_AUTOHSCROLL | (spec.readOnly ? ES_READONLY : 0) | (spec.digitsOnly ? ES_NUMBER : 0);
        break;
    case ControlKind::Frame: style |= SS_BLACKFRAME; break;
    case ControlKind::DropList:
    case ControlKind::DropCombo:
        windowClass = L"COMBOBOX";
        style |= WS_VSCROLL | (spec.kind == ControlKind::DropCombo ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST);
        break;
    case ControlKind::SpinButton: windowClass = UPDOWN_CLASSW; style |= UDS_NOTHOUSANDS; break;
    case ControlKind::PushButton: windowClass = L"BUTTON"; style |= BS_PUSHBUTTON; break;
    case ControlKind::ProgressBar: windowClass = PROGRESS_CLASSW; style |= PBS_SMOOTH; break;
    }
    const Rect rect = MapDialogRect(spec.x, spec.y, spec.width, spec.height);
    height = rect.Height();
    // The height given to a combo box includes its dropped list, so a rectangle 20 pixels high is
    // created 200 high.
    if (IsList(spec.kind)) height *= kListLines;  // the closed list keeps the rectangle's height (PlaceList)
    // For a child window the menu argument carries the control id.
    HWND control = CreateWindowExW(extended, windowClass, caption.c_str(), style, rect.left, rect.top,
                                   rect.Width(), height, window_, reinterpret_cast<HMENU>(INT_PTR(spec.id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr) return nullptr;
    if (spec.kind == ControlKind::SpinButton) SendMessageW(control, UDM_SETRANGE32, 0, 100);
    if (spec.kind == ControlKind::SpinButton) SendMessageW(control, UDM_SETPOS32, 0, 50);
    // A range to start with; SetProgressFill replaces it with the bar's width in pixels.
    if (spec.kind == ControlKind::ProgressBar) SendMessageW(control, PBM_SETRANGE32, 0, 1);
    if (IsList(spec.kind)) SendMessageW(control, CB_SETMINVISIBLE, kListLines, 0);
    return control;
}

// A dialog unit is a quarter of the base width across and an eighth of the base height down. With
// a base width of 7, x = 1 and width = 2 give left 7 / 4 = 1 and right 21 / 4 = 5, which is where
// a neighbour at x = 3 begins. Scaling the width by itself would give 14 / 4 = 3 and leave a gap
// of one pixel.
Rect Win32ControlView::MapDialogRect(int x, int y, int width, int height) const {
    // Each edge is mapped on its own, so that neighbours stay flush.
    const int left = x * units_.width / 4, right = (x + width) * units_.width / 4;
    const int top = y * units_.height / 8, bottom = (y + height) * units_.height / 8;
    return Rect{left, top, right, bottom};
}

void Win32ControlView::BuildControls() {
    dpi_ = int(GetDpiForWindow(window_));
    // GetDpiForWindow returns 0 on failure; 96 is the unscaled value.
    if (dpi_ <= 0) dpi_ = 96;
    // The template font serves only to measure the base units and is deleted at once. The units
    // must be set before the first MapDialogRect call, and the controls draw in textFont_ instead.
    HFONT templateFont = CreateTemplateFont(dpi_);
    units_ = BaseUnitsOf(templateFont);
    DeleteObject(templateFont);
    textFont_ = CreateTextFont(dpi_, false);
    order_ = ControlCreationOrder();
    for (int id : order_) {
        const ControlSpec* spec = SpecOf(id);
        // An id without a template row, or whose window could not be made, is passed over, and
        // later calls treat it as unknown.
        if (spec == nullptr) continue;
        HWND control = Create(*spec);
        if (control == nullptr) continue;
        // The font goes in before PlaceList, because a combo box works out its item heights anew
        // when its font changes.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_), FALSE);
        controls_[id] = Placed{spec->kind, control, MapDialogRect(spec->x, spec->y, spec->width, spec->height)};
        if (IsList(spec->kind)) PlaceList(controls_[id]);
    }
}

// Sets the height of the selection field so that the closed box comes out as high as the stored
// rectangle. If the box is 26 high with a field of 20, the edges take 6, and a rectangle of 24
// then needs a field of 18. The edges are taken as 6 when the field's height cannot be read, and
// the field never goes below 1.
void Win32ControlView::PlaceList(const Placed& control) {
    // The closed list fills its rectangle, as the Qt window's does; the
    // selection field is the combo box's height less its edges.
    RECT closed{};
    GetWindowRect(control.window, &closed);
    const int current = int(SendMessageW(control.window, CB_GETITEMHEIGHT, WPARAM(-1), 0));
    const int edges = current > 0 ? int(closed.bottom - closed.top) - current : 6;
    const int field = std::max(1, control.rect.Height() - edges);
    SendMessageW(control.window, CB_SETITEMHEIGHT, WPARAM(-1), field);
}

// Builds the popups first, so that an entry's top number can index tops_. The commands added here
// are also noted in builtEntries_, which keeps the positions SetMenuCaption uses independent of
// entries that other code puts into the same popups.
void Win32ControlView::BuildMenu() {
    menu_ = CreateMenu();
    builtEntries_.assign(std::size(kTopCaptions), {});
    for (const char* caption : kTopCaptions) {
        HMENU top = CreatePopupMenu();
        AppendMenuW(menu_, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(top), Widen(caption).c_str());
        tops_.push_back(top);
    }
    for (const MenuEntry& entry : kMenuEntries) {
        AppendMenuW(tops_[std::size_t(entry.top)], MF_STRING, UINT_PTR(entry.command), Widen(entry.caption).c_str());
        builtEntries_[std::size_t(entry.top)].push_back(entry.command);
    }
    SetMenu(window_, menu_);
}

HMENU Win32ControlView::TopMenu(int top) const {
    return top >= 0 && std::size_t(top) < tops_.size() ? tops_[std::size_t(top)] : nullptr;
}

const std::vector<int>& Win32ControlView::BuiltEntries(int top) const {
    // Gives an out-of-range top something that outlives the call to refer to, since the result is
    // a reference.
    static const std::vector<int> kNone;
    return top >= 0 && std::size_t(top) < builtEntries_.size() ? builtEntries_[std::size_t(top)] : kNone;
}

const Win32ControlView::Placed* Win32ControlView::Find(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

HWND Win32ControlView::Control(int id) const {
    const Placed* c = Find(id);
    return c ? c->window : nullptr;
}

// An unknown id also answers Label, so only Control() tells the two cases apart.
ControlKind Win32ControlView::KindOf(int id) const {
    const Placed* c = Find(id);
    return c ? c->kind : ControlKind::Label;
}

std::string Win32ControlView::AccessibleName(int id) const {
    const auto it = names_.find(id);
    return it == names_.end() ? std::string() : it->second;
}

// Kinds that have no free text of their own are left alone; a DropCombo is not among them, and its
// edit part takes the text. Setting the text already shown does nothing, which leaves the caret
// and the selection of a field where they were.
void Win32ControlView::SetText(int id, const std::string& text) {
    const Placed* c = Find(id);
    if (!c || c->kind == ControlKind::Picture || c->kind == ControlKind::DropList ||
        c->kind == ControlKind::SpinButton || c->kind == ControlKind::ProgressBar || c->kind == ControlKind::Frame)
        return;
    const std::wstring value = Widen(text);
    if (WindowText(c->window) == value) return;
    SetWindowTextW(c->window, value.c_str());
    if (c->kind == ControlKind::Edit) SendMessageW(c->window, EM_SETSEL, 0, 0);  // shown from its start
    if (c->kind == ControlKind::Edit && (GetWindowLongW(c->window, GWL_STYLE) & ES_READONLY) != 0) UpdateFieldTip(id);
}

// Keeps the tip of one field in step with its text. The tip window is made on first use and shared
// by all fields, each of which is registered with it once and updated from then on.
void Win32ControlView::UpdateFieldTip(int id) {
    const Placed* c = Find(id);
    if (!c) return;
    if (fieldTips_ == nullptr) {
        fieldTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        SendMessageW(fieldTips_, TTM_SETMAXTIPWIDTH, 0, 600);  // a long path wraps
        if (textFont_) SendMessageW(fieldTips_, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_), FALSE);
        // Lets ReplaceFont give the tip window the new font before the old one is deleted.
        fontTargets_.push_back(fieldTips_);
    }
    // A read-only field too narrow for a message (a refusal, a backup's
    // path) shows it whole when the pointer rests on it.
    const std::wstring text = WindowText(c->window);
    RECT client{};
    GetClientRect(c->window, &client);
    // The 8 pixels stand for the margins inside the field: with a client width of 200, a text of
    // 192 still fits and one of 193 counts as cut.
    const bool cut = TextExtent(textFont_, text).cx > int(client.right) - 8;
    // Must be read before tipTexts_[id] below, which creates the entry and would make a first
    // registration look like an update.
    const bool added = tipTexts_.count(id) != 0;
    std::wstring& tip = tipTexts_[id];
    // A text that fits leaves the tool registered with an empty string, for which a tool tip shows
    // nothing.
    tip = cut ? text : std::wstring();
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tool is identified by the control's window handle, and the tip window watches that
    // control's mouse messages itself, so nothing has to relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(c->window);
    tool.lpszText = tip.data();
    SendMessageW(fieldTips_, added ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Uses the same limit as UpdateFieldTip, so a text that passes here gets no tip. Anything other
// than an edit field, an unknown id included, counts as fitting.
bool Win32ControlView::TextFits(int id, const std::string& text) const {
    const Placed* c = Find(id);
    if (!c || c->kind != ControlKind::Edit) return true;
    RECT client{};
    GetClientRect(c->window, &client);
    // The frame's inner margins and the caret's room, as for the tip.
    return TextExtent(textFont_, Widen(text)).cx <= int(client.right) - 8;
}

std::string Win32ControlView::FieldTip(int id) const {
    const auto it = tipTexts_.find(id);
    return it == tipTexts_.end() ? std::string() : Narrow(it->second);
}

std::string Win32ControlView::Text(int id) const {
    const Placed* c = Find(id);
    if (!c || c->kind == ControlKind::Picture || c->kind == ControlKind::SpinButton ||
        c->kind == ControlKind::ProgressBar || c->kind == ControlKind::Frame)
        return {};
    // A DropList can only show one of its items, so its text is the selected one, or "" with no
    // selection. A DropCombo may hold typed text and is read from its window below.
    if (c->kind == ControlKind::DropList) return ListItem(id, ListSelection(id));
    return Narrow(WindowText(c->window));
}

void Win32ControlView::SetVisible(int id, bool visible) {
    // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
    if (HWND w = Control(id)) ShowWindow(w, visible ? SW_SHOWNA : SW_HIDE);
}

bool Win32ControlView::IsVisible(int id) const {
    // Shown within the window, even before the window is.
    HWND w = Control(id);
    return w && (GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32ControlView::SetEnabled(int id, bool enabled) {
    if (HWND w = Control(id)) EnableWindow(w, enabled ? TRUE : FALSE);
}

bool Win32ControlView::IsEnabled(int id) const {
    HWND w = Control(id);
    return w && IsWindowEnabled(w);
}

void Win32ControlView::ListClear(int id) {
    const Placed* c = Find(id);
    if (!c || !IsList(c->kind)) return;
    SendMessageW(c->window, CB_RESETCONTENT, 0, 0);
    // The edit part is emptied too, so that Text() cannot return a value from the old list.
    if (c->kind == ControlKind::DropCombo) SetWindowTextW(c->window, L"");
}

void Win32ControlView::ListAppend(int id, const std::string& item) {
    const Placed* c = Find(id);
    if (!c || !IsList(c->kind)) return;
    SendMessageW(c->window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(item).c_str()));
}

int Win32ControlView::ListCount(int id) const {
    const Placed* c = Find(id);
    if (!c || !IsList(c->kind)) return 0;
    // CB_GETCOUNT reports failure as -1, which becomes an empty list.
    return std::max(0, int(SendMessageW(c->window, CB_GETCOUNT, 0, 0)));
}

std::string Win32ControlView::ListItem(int id, int index) const {
    const Placed* c = Find(id);
    // An index outside the list gives the same "" as an item without text; ListCount tells them
    // apart.
    if (!c || !IsList(c->kind) || index < 0 || index >= ListCount(id)) return {};
    const int length = int(SendMessageW(c->window, CB_GETLBTEXTLEN, WPARAM(index), 0));
    if (length <= 0) return {};
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int got = int(SendMessageW(c->window, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data())));
    text.resize(std::size_t(std::max(0, got)));
    return Narrow(text);
}

void Win32ControlView::ListSelect(int id, int index) {
    const Placed* c = Find(id);
    if (!c || !IsList(c->kind)) return;
    // An index outside the list clears the selection: with three items, 2 selects the last, while
    // 3 and -1 both leave none. CB_SETCURSEL sends the parent no selection change notice, so this
    // does not come back as a user's choice.
    SendMessageW(c->window, CB_SETCURSEL, WPARAM(index >= 0 && index < ListCount(id) ? index : -1), 0);
}

int Win32ControlView::ListSelection(int id) const {
    const Placed* c = Find(id);
    if (!c || !IsList(c->kind)) return -1;
    const LRESULT selected = SendMessageW(c->window, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : int(selected);
}

// Answers with the rectangle last asked for, not the window's own, which for a list may include
// the dropped part.
Rect Win32ControlView::ControlRect(int id) const {
    const Placed* c = Find(id);
    return c ? c->rect : Rect{};
}

// The stored rectangle is updated along with the window, because PlaceList and Rescale work from
// it. Negative sizes are taken as 0 for the window only. A list again gets ten times its height
// and then has its closed field refitted.
void Win32ControlView::MoveControl(int id, const Rect& rect) {
    const auto it = controls_.find(id);
    if (it == controls_.end()) return;
    const Rect before = it->second.rect;
    it->second.rect = rect;
    const int height = std::max(0, rect.Height()) * (IsList(it->second.kind) ? kListLines : 1);
    SetWindowPos(it->second.window, nullptr, rect.left, rect.top, std::max(0, rect.Width()), height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsList(it->second.kind)) PlaceList(it->second);
    if (it->second.kind == ControlKind::GroupBox) {
        // A group box paints its frame only: the frame where it stood goes
        // with the window's background, and what it frames is drawn again.
        RECT both{std::min(before.left, rect.left), std::min(before.top, rect.top), std::max(before.right, rect.right),
                  std::max(before.bottom, rect.bottom)};
        RedrawWindow(window_, &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

// Callers see the window without extraHeight_, and MoveWindow adds it back. With an extra height
// of 20, a window 420 high is reported as 400, and asking for 400 makes it 420 again, so reading
// and writing back does not change the size.
Rect Win32ControlView::WindowRect() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return Rect{int(r.left), int(r.top), int(r.right), int(r.bottom) - extraHeight_};
}

void Win32ControlView::MoveWindow(int x, int y, int width, int height) {
    SetWindowPos(window_, nullptr, x, y, std::max(1, width), std::max(1, height + extraHeight_),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

Size Win32ControlView::ScreenSize() const {
    return Size{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// What the borders, the caption and the menu bar take up. A client rectangle starts at 0,0, so its
// right and bottom are already its width and height.
Size Win32ControlView::NonClientSize() const {
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    return Size{int(outer.right - outer.left) - int(client.right), int(outer.bottom - outer.top) - int(client.bottom)};
}

void Win32ControlView::FocusControl(int id) {
    if (HWND w = Control(id)) SetFocus(w);
}

void Win32ControlView::RepaintControl(int id) {
    if (HWND w = Control(id)) {
        InvalidateRect(w, nullptr, TRUE);
        // Paints at once instead of waiting for the message loop to get to it.
        UpdateWindow(w);
    }
}

// Makes one step of the bar equal one pixel by setting the range to its client width. In a bar 150
// wide, a fill of 90 is position 90 and a fill of 200 stops at 150. The range is at least 1, even
// for a bar without width.
void Win32ControlView::SetProgressFill(int id, int fillPixels) {
    HWND bar = Control(id);
    if (!bar) return;
    RECT client{};
    GetClientRect(bar, &client);
    const int width = std::max(1, int(client.right));
    SendMessageW(bar, PBM_SETRANGE32, 0, width);
    SendMessageW(bar, PBM_SETPOS, WPARAM(std::clamp(fillPixels, 0, width)), 0);
}

void Win32ControlView::SetMenuCaption(int top, int item, const std::string& text) {
    HMENU menu = TopMenu(top);
    if (!menu) return;
    const std::wstring caption = Widen(text);
    if (item < 0) {
        // The popup's handle is passed again so that the new caption stays attached to the same
        // submenu. A menu bar does not redraw itself after a change, hence DrawMenuBar.
        ModifyMenuW(menu_, UINT(top), MF_BYPOSITION | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(menu),
                    caption.c_str());
        DrawMenuBar(window_);
        return;
    }
    // The position is looked up among the built entries and the change is made by command, so
    // entries added to the popup by others cannot shift the target. A position past the end is
    // ignored.
    const std::vector<int>& built = BuiltEntries(top);
    if (std::size_t(item) >= built.size()) return;
    const int command = built[std::size_t(item)];
    // A plain string entry: enabled and unchecked, as a fresh caption is.
    ModifyMenuW(menu, UINT(command), MF_BYCOMMAND | MF_STRING, UINT_PTR(command), caption.c_str());
}

void Win32ControlView::SetMenuChecked(int command, bool checked) {
    if (menu_) CheckMenuItem(menu_, UINT(command), MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Win32ControlView::SetCommandTip(int command, const std::string& tip) {
    // Tips belong to whatever set tipHandler_; without a handler the text is dropped.
    if (tipHandler_) tipHandler_(command, tip);
}

bool Win32ControlView::IsMenuItemPlain(int command) const {
    if (!menu_) return false;
    const UINT state = GetMenuState(menu_, UINT(command), MF_BYCOMMAND);
    // GetMenuState returns -1 for a command the menu does not have, and that counts as not plain.
    return state != UINT(-1) && (state & (MF_CHECKED | MF_GRAYED | MF_DISABLED)) == 0;
}

void Win32ControlView::SetWindowTitle(const std::string& title) { SetWindowTextW(window_, Widen(title).c_str()); }

void Win32ControlView::SetAccessibleName(int id, const std::string& name) {
    HWND w = Control(id);
    if (!w) return;
    names_[id] = name;
    AnnotateName(w, Widen(name));
}

// A flag of 1 selects the Chinese font and any other value the other one. Nothing is done when
// that font is already in use, which saves sending every control a new font and repainting it.
void Win32ControlView::ApplyTextFont(std::uint8_t langFlag) {
    const bool chinese = langFlag == 1;
    if (textFont_ && chinese == chinese_) return;
    ReplaceFont(chinese);
}

// The old font is deleted only after every control and extra target has the new one, since
// WM_SETFONT hands over no ownership and a window would otherwise draw with a dead handle. If the
// new font cannot be made, the old one stays in use. Lists are refitted because the font changes
// their item heights.
void Win32ControlView::ReplaceFont(bool chinese) {
    HFONT font = CreateTextFont(dpi_, chinese);
    if (!font) return;
    for (const auto& [id, control] : controls_) {
        SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (IsList(control.kind)) PlaceList(control);
    }
    for (HWND target : fontTargets_) SendMessageW(target, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (textFont_) DeleteObject(textFont_);
    textFont_ = font;
    chinese_ = chinese;
}

// Moves the controls from the old base units to the new ones. It starts from their present
// rectangles and not from the template, so a control that was moved earlier keeps its place. With
// the unit width going from 7 to 9, an edge at 70 goes to 90. Edges that coincided still do,
// because equal inputs round alike.
void Win32ControlView::Rescale(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    const Size before = units_;
    dpi_ = dpi;
    HFONT templateFont = CreateTemplateFont(dpi_);
    units_ = BaseUnitsOf(templateFont);
    DeleteObject(templateFont);
    // Each control keeps its place in dialog units: its edges follow the units.
    const auto x = [&](int pixels) { return MulDiv(pixels, units_.width, before.width); };
    const auto y = [&](int pixels) { return MulDiv(pixels, units_.height, before.height); };
    // Comes before the moves, so that the PlaceList call in MoveControl measures the lists with
    // the new font.
    ReplaceFont(chinese_);
    for (auto& [id, control] : controls_) {
        const Rect r = control.rect;
        // MoveControl changes the stored rectangle of an existing entry and inserts none, so the
        // loop over controls_ stays valid.
        MoveControl(id, Rect{x(r.left), y(r.top), x(r.right), y(r.bottom)});
    }
}

}  // namespace quorvex::win
