#include "app/qt_control_view.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

#include "app/accessible_widgets.h"
#include "app/qt_translations.h"
#include "app/toolbar_items.h"
#include "app/speed_edit.h"
#include "app/spin_buttons.h"
#include "panel/control_ids.h"

namespace quorvex::app {
namespace {

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string S(const QString& text) { return text.toUtf8().toStdString(); }

struct MenuEntry {
    int top;
    const char* caption;
    int command;
    bool checkable;
};
// The menu with its built-in captions; the language captions replace them.
constexpr const char* kTopCaptions[] = {"File", "Operation", "Help"};
// The order of rows with the same top fixes the item numbers SetMenuCaption takes: English is item
// 2 of menu 0 and Exit is item 4. Moving a row means changing the caption tables that address it
// by position.
constexpr MenuEntry kMenuEntries[] = {
    {0, "Export Data", ids::kCmdExportData, false},
    {0, "Import Data", ids::kCmdImportData, false},
    {0, "English", ids::kCmdEnglish, true},
    {0, "Chinese", ids::kCmdChinese, true},
    {0, "Exit", ids::kCmdExit, false},
    {1, "Restore Default Data", ids::kCmdRestore, false},
    {2, "Help", ids::kCmdHelp, false},
    {2, "About", ids::kCmdAbout, false},
};

// Faces the tool asks for that a Linux desktop rarely has, mapped once to
// ones of about their size.
void SubstituteFaces() {
    // The initialiser of a static runs once, so DialogFont and ApplyTextFont can both call this
    // without registering the lists again.
    static const bool substituted = [] {
        // The Chinese face is rarely installed outside Windows; fall back to a CJK font.
        QFont::insertSubstitutions(QString::fromUtf8("宋体"),
                                   {"SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
        // Without Arial, a face of about its width keeps the captions inside their controls.
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "Nimbus Sans"});
        return true;
    }();
    (void)substituted;
}

// The first of face and its substitutes that this system has, else face.
// A font asked for by a face the system lacks has Qt sort every installed
// face by likeness before it takes the substitute, once per font and script.
QString InstalledFace(const QString& face) {
    SubstituteFaces();
    const QStringList installed = QFontDatabase::families();
    QStringList candidates{face};
    candidates += QFont::substitutes(face);
    for (const QString& candidate : candidates)
        for (const QString& family : installed)
            if (family.compare(candidate, Qt::CaseInsensitive) == 0) return family;
    return face;
}

// The faces of WindowTextFont: Latin, then Chinese.  Looked up once: the
// faces a system has do not change under a running window.
const QStringList& TextFaces() {
    static const QStringList faces{InstalledFace("Arial"), InstalledFace(QString::fromUtf8("宋体"))};
    return faces;
}

// The template's font, in which its dialog units are counted.
QFont DialogFont() {
    QFont font(TextFaces()[1]);
    font.setPointSize(12);
    // Only its Latin letters are measured: the face alone, without the
    // fallback faces Qt would otherwise look up for other scripts.
    font.setStyleStrategy(QFont::NoFontMerging);
    // Nor hinted: with the light hinting desktops default to, Qt takes the
    // advances from the face's design anyway, and hinting a large CJK face's
    // letters first surveys all of its characters.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The base units of font on device, as the dialog manager counts them: the
// average width of the 52 Latin letters, rounded, and the character height.
Size BaseUnitsOf(const QFont& font, const QPaintDevice* device) {
    const QFontMetrics metrics(font, device);
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halving after the + 1 rounds letters / 52 to the nearest pixel: a width of 400 gives 15,
    // then 16 / 2 = 8, and 380 gives 14, then 15 / 2 = 7. The lower bound of 1 keeps controls from
    // collapsing to nothing.
    return Size{std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

}  // namespace

QFont WindowTextFont(int dpi) {
    QFont font;
    // Each script in one face of its own: Qt takes a glyph from the first
    // family that has it.
    font.setFamilies(TextFaces());
    font.setPixelSize((15 * std::max(1, dpi) + 48) / 96);
    // The Chinese faces come in one weight only; the Latin one matches it.
    font.setWeight(QFont::Normal);
    return font;
}

QtControlView::QtControlView(QWidget* window, QWidget* client) : window_(window), client_(client) {}

QWidget* QtControlView::Create(const ControlSpec& spec) {
    const QString caption = QString::fromUtf8(spec.caption);
    switch (spec.kind) {
    case ControlKind::Picture: {
        auto* label = new QLabel(client_);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(caption, client_);
    case ControlKind::Label:
        return new QLabel(caption, client_);
    case ControlKind::Edit: {
        QLineEdit* edit = spec.id == ids::kSpeedField ? new SpeedEdit(client_) : new QLineEdit(client_);
        edit->setText(caption);
        edit->setReadOnly(spec.readOnly);
        // Qt draws a read-only field like one that takes typing; give it the
        // window's background, as the platforms' own read-only fields have.
        if (spec.readOnly) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Window));
            edit->setPalette(palette);
        }
        if (spec.digitsOnly)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        return edit;
    }
    case ControlKind::Frame: {
        auto* frame = new QFrame(client_);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        return frame;
    }
    case ControlKind::DropList:
    case ControlKind::DropCombo: {
        auto* combo = new QComboBox(client_);
        combo->setEditable(spec.kind == ControlKind::DropCombo);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(10);
        MarkNamedList(combo);
        return combo;
    }
    case ControlKind::SpinButton: {
        auto* spin = new SpinButtons(spec.id, client_);
        spin->SetClickHandler([this](int id, int direction) {
            if (spinHandler_) spinHandler_(id, direction);
        });
        return spin;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(caption, client_);
        button->setAutoDefault(false);  // no default button: Enter closes the tool
        button->setDefault(false);
        return button;
    }
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(client_);
        bar->setTextVisible(false);
        bar->setRange(0, 1);
        bar->setValue(0);
        return bar;
    }
    }
    return new QWidget(client_);
}

// Horizontal units are quarters of the base width, vertical ones eighths of the base height. With
// a base width of 7, x = 5 and width = 5 give edges 35 / 4 = 8 and 70 / 4 = 17, just where a
// neighbour at x = 10 starts; converting the width alone would give 8 and leave a one-pixel gap.
QRect QtControlView::MapDialogRect(int x, int y, int width, int height) const {
    // Each edge is mapped on its own, so that neighbours stay flush.
    const int left = x * units_.width / 4, right = (x + width) * units_.width / 4;
    const int top = y * units_.height / 8, bottom = (y + height) * units_.height / 8;
    return QRect(left, top, right - left, bottom - top);
}

void QtControlView::BuildControls() {
    // The units follow the template font as this screen draws it, so the
    // controls grow with the font resolution as the captions do.
    units_ = BaseUnitsOf(DialogFont(), client_);
    // The controls inherit the text font from the client area.  Given before
    // they exist, it reaches them without a font change each; it is the same
    // in both languages, so ApplyTextFont changes nothing later.
    font_ = WindowTextFont(client_->logicalDpiY());
    client_->setFont(font_);
    std::vector<QWidget*> behind;
    for (const ControlSpec& spec : DialogTemplate()) {
        QWidget* widget = Create(spec);
        widget->setObjectName(QString::number(spec.id));
        widget->setGeometry(MapDialogRect(spec.x, spec.y, spec.width, spec.height));
        widget->setVisible(spec.visible);
        controls_[spec.id] = Control{spec.kind, widget};
        if (spec.kind == ControlKind::GroupBox) behind.push_back(widget);
    }
    for (QWidget* widget : behind) widget->lower();
    // The window opened at the template's size in two-pixel units; it takes
    // the size in these units about the same centre, so that the layout
    // pass, which centres on the size before it, keeps it centred.
    const QRect mapped = MapDialogRect(0, 0, kTemplateWidthUnits, kTemplateHeightUnits);
    const QSize grow(mapped.width() - kTemplateWidthUnits * kPixelsPerDialogUnit,
                     mapped.height() - kTemplateHeightUnits * kPixelsPerDialogUnit);
    if (!grow.isNull()) {
        const QRect g = window_->geometry();
        window_->setGeometry(g.x() - grow.width() / 2, g.y() - grow.height() / 2, g.width() + grow.width(),
                             g.height() + grow.height());
    }
}

void QtControlView::BuildMenu(QMenuBar* menuBar) {
    menuBar_ = menuBar;
    // Set before the first layout pass, which counts the menu bar's height.
    menuBar->setFont(WindowTextFont(client_->logicalDpiY()));
    for (const char* caption : kTopCaptions) {
        QMenu* menu = menuBar->addMenu(QString::fromUtf8(caption));
        menu->setFont(menuBar->font());  // a drop-down is a window of its own: no font passes to it
        tops_.push_back(menu);
    }
    for (const MenuEntry& entry : kMenuEntries) {
        QAction* action = tops_[std::size_t(entry.top)]->addAction(QString::fromUtf8(entry.caption));
        action->setData(entry.command);
        action->setCheckable(entry.checkable);
        commands_[entry.command] = action;
    }
}

void QtControlView::SetSpeedAlertRule(std::function<bool()> alert) {
    speedAlert_ = std::move(alert);
    // The rule reaches the field only if BuildControls has already created it.
    if (auto* speed = qobject_cast<SpeedEdit*>(Widget(ids::kSpeedField))) speed->SetAlertRule(speedAlert_);
}

void QtControlView::SetSpinHandler(std::function<void(int, int)> handler) { spinHandler_ = std::move(handler); }

const QtControlView::Control* QtControlView::Find(int id) const {
    const auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

QWidget* QtControlView::Widget(int id) const {
    const Control* c = Find(id);
    return c ? c->widget : nullptr;
}

QAction* QtControlView::MenuAction(int command) const {
    const auto it = commands_.find(command);
    return it == commands_.end() ? nullptr : it->second;
}

QMenu* QtControlView::TopMenu(int top) const {
    return top >= 0 && std::size_t(top) < tops_.size() ? tops_[std::size_t(top)] : nullptr;
}

bool QtControlView::TextFits(int id, const std::string& text) const {
    const auto* edit = qobject_cast<const QLineEdit*>(Widget(id));
    if (edit == nullptr) return true;
    // The frame's inner margins and the cursor's room.
    const int room = edit->contentsRect().width() - 8;
    return edit->fontMetrics().horizontalAdvance(Q(text)) <= room;
}

void QtControlView::SetText(int id, const std::string& text) {
    const Control* c = Find(id);
    if (!c) return;
    const QString value = Q(text);
    if (auto* label = qobject_cast<QLabel*>(c->widget)) {
        if (c->kind != ControlKind::Picture) label->setText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(c->widget)) {
        group->setTitle(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) {
        edit->setText(value);
        edit->setCursorPosition(0);  // show the text from its start, as a set text does
        // A read-only field too narrow for a message (a refusal, a backup's
        // path) shows it whole when the pointer rests on it.
        if (edit->isReadOnly()) edit->setToolTip(TextFits(id, text) ? QString() : value);
    } else if (auto* button = qobject_cast<QPushButton*>(c->widget)) {
        button->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(c->widget)) {
        if (combo->isEditable()) combo->setEditText(value);
    }
}

std::string QtControlView::Text(int id) const {
    const Control* c = Find(id);
    if (!c) return {};
    if (auto* label = qobject_cast<QLabel*>(c->widget)) return c->kind == ControlKind::Picture ? "" : S(label->text());
    if (auto* group = qobject_cast<QGroupBox*>(c->widget)) return S(group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget)) return S(edit->text());
    if (auto* button = qobject_cast<QPushButton*>(c->widget)) return S(button->text());
    if (auto* combo = qobject_cast<QComboBox*>(c->widget)) return S(combo->currentText());
    return {};
}

void QtControlView::SetVisible(int id, bool visible) {
    if (QWidget* w = Widget(id)) w->setVisible(visible);
}

bool QtControlView::IsVisible(int id) const {
    const QWidget* w = Widget(id);
    return w && !w->isHidden();  // shown within the window, even before the window is
}

void QtControlView::SetEnabled(int id, bool enabled) {
    if (QWidget* w = Widget(id)) w->setEnabled(enabled);
}

bool QtControlView::IsEnabled(int id) const {
    const QWidget* w = Widget(id);
    return w && w->isEnabled();
}

void QtControlView::ListClear(int id) {
    if (auto* combo = qobject_cast<QComboBox*>(Widget(id))) {
        combo->clear();
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->clearEditText();
    }
}

void QtControlView::ListAppend(int id, const std::string& item) {
    auto* combo = qobject_cast<QComboBox*>(Widget(id));
    if (!combo) return;
    const int before = combo->currentIndex();
    // Adding the first item makes Qt select it and overwrite the edit text, so what was typed is
    // kept here and put back after the selection is undone.
    const QString editText = combo->isEditable() ? combo->currentText() : QString();
    combo->addItem(Q(item));
    // A list that had no selection keeps none (Qt would select the first item).
    if (before == -1) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(editText);
    }
}

int QtControlView::ListCount(int id) const {
    const auto* combo = qobject_cast<const QComboBox*>(Widget(id));
    return combo ? combo->count() : 0;
}

std::string QtControlView::ListItem(int id, int index) const {
    const auto* combo = qobject_cast<const QComboBox*>(Widget(id));
    if (!combo || index < 0 || index >= combo->count()) return {};
    return S(combo->itemText(index));
}

void QtControlView::ListSelect(int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(Widget(id));
    if (!combo) return;
    // An index outside the list clears the selection: with three items, both 3 and -1 select
    // nothing.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int QtControlView::ListSelection(int id) const {
    const auto* combo = qobject_cast<const QComboBox*>(Widget(id));
    return combo ? combo->currentIndex() : -1;
}

Rect QtControlView::ControlRect(int id) const {
    const QWidget* w = Widget(id);
    if (!w) return {};
    const QRect g = w->geometry();
    // Right and bottom lie one past the last pixel: x = 10 with width 50 gives 60, where
    // QRect::right() would give 59.
    return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

void QtControlView::MoveControl(int id, const Rect& rect) {
    if (QWidget* w = Widget(id)) w->setGeometry(rect.left, rect.top, std::max(0, rect.Width()), std::max(0, rect.Height()));
}

Rect QtControlView::WindowRect() const {
    const QRect g = window_->frameGeometry();
    // MoveWindow adds extraHeight_ back, so a rectangle read here can be passed on unchanged. With
    // 30 extra, a frame 500 high reads as 470, and asking for 470 gives 500 again.
    return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height() - extraHeight_};
}

void QtControlView::MoveWindow(int x, int y, int width, int height) {
    height += extraHeight_;
    // The outer size includes the frame, which Qt leaves out of resize().
    const QRect frame = window_->frameGeometry();
    const QRect inner = window_->geometry();
    const int extraW = frame.width() - inner.width();
    const int extraH = frame.height() - inner.height();
    requestedOuter_ = QSize(width, height);
    // The layout gives every panel shape its size and does not follow a
    // resize, so the window takes none.
    window_->setFixedSize(std::max(1, width - extraW), std::max(1, height - extraH));
    window_->move(x, y);  // a window's position is that of its frame
    window_->update();
}

void QtControlView::RefitOuterSize() {
    if (!requestedOuter_.isValid()) return;
    const QRect frame = window_->frameGeometry();
    if (frame.size() == requestedOuter_) return;
    const QRect inner = window_->geometry();
    window_->setFixedSize(std::max(1, requestedOuter_.width() - (frame.width() - inner.width())),
                          std::max(1, requestedOuter_.height() - (frame.height() - inner.height())));
}

Size QtControlView::NonClientSize() const {
    const QRect frame = window_->frameGeometry();
    const QRect inner = window_->geometry();
    // Qt counts the menu bar as part of the window's inside, so the frame difference misses it and
    // its height is added separately.
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    return Size{frame.width() - inner.width(), frame.height() - inner.height() + menu};
}

Size QtControlView::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return Size{screen->geometry().width(), screen->geometry().height()};
}

void QtControlView::FocusControl(int id) {
    if (QWidget* w = Widget(id)) w->setFocus(Qt::OtherFocusReason);
}

void QtControlView::RepaintControl(int id) {
    QWidget* w = Widget(id);
    if (!w) return;
    if (auto* speed = qobject_cast<SpeedEdit*>(w)) speed->UpdateColour();
    w->repaint();
}

void QtControlView::SetProgressFill(int id, int fillPixels) {
    auto* bar = qobject_cast<QProgressBar*>(Widget(id));
    if (!bar) return;
    const int width = std::max(1, bar->width());
    // One step per pixel of the bar, so the value is the filled width itself: 50 on a 200-pixel
    // bar fills a quarter. The range is set first and the value clamped, because QProgressBar
    // ignores values outside its range.
    bar->setRange(0, width);
    bar->setValue(std::clamp(fillPixels, 0, width));
}

// Item numbers count only these entries, so a marked action inserted before Exit leaves Exit at
// item 4 of the File menu.
QList<QAction*> QtControlView::BuiltEntries(int top) const {
    QList<QAction*> built;
    if (const QMenu* menu = TopMenu(top))
        for (QAction* action : menu->actions())
            if (!action->property("quorvexAdded").toBool()) built.push_back(action);
    return built;
}

// Mark an action before the next SetMenuCaption on its menu; until then it takes a number and
// shifts the captions of the entries after it.
void QtControlView::MarkAddedEntry(QAction* action) { action->setProperty("quorvexAdded", true); }

void QtControlView::SetMenuCaption(int top, int item, const std::string& text) {
    QMenu* menu = TopMenu(top);
    if (!menu) return;
    if (item < 0) {
        menu->setTitle(Q(text));
        menu->menuAction()->setEnabled(true);
        ++entriesReenabled_;
        return;
    }
    const QList<QAction*> actions = BuiltEntries(top);
    if (item >= actions.size()) return;
    QAction* action = actions[item];
    action->setText(Q(text));
    action->setEnabled(true);
    ++entriesReenabled_;
    action->setChecked(false);
}

void QtControlView::SetMenuChecked(int command, bool checked) {
    if (QAction* action = MenuAction(command)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void QtControlView::SetCommandTip(int command, const std::string& tip) {
    const QString text = tip.empty() ? ToolTipText(command) : Q(tip);
    for (QWidget* widget : fontTargets_) {
        auto* toolbar = qobject_cast<QToolBar*>(widget);
        if (!toolbar) continue;
        for (QAction* action : toolbar->actions()) {
            if (action->data().toInt() != command) continue;
            action->setToolTip(text);
            // A button with a picture only is known to a screen reader by its tip.
            app::SetAccessibleName(toolbar->widgetForAction(action), text.trimmed());
        }
    }
}

bool QtControlView::IsMenuItemPlain(int command) const {
    const QAction* action = MenuAction(command);
    return action && action->isEnabled() && !action->isChecked();
}

void QtControlView::SetAccessibleName(int id, const std::string& name) {
    app::SetAccessibleName(Widget(id), Q(name));
}

void QtControlView::SetWindowTitle(const std::string& title) { window_->setWindowTitle(Q(title)); }

void QtControlView::ApplyTextFont(std::uint8_t langFlag) {
    const QFont font = WindowTextFont(client_->logicalDpiY());
    if (font != font_ || font.resolveMask() != font_.resolveMask()) {
        font_ = font;
        client_->setFont(font_);  // the controls and the toolbar inherit it
    }
    for (QWidget* widget : fontTargets_)
        if (!client_->isAncestorOf(widget)) widget->setFont(font_);
    if (menuBar_) menuBar_->setFont(font_);
    for (QMenu* menu : tops_) menu->setFont(font_);
    // Only 1 selects the Chinese texts; Qt's own follow them.
    ApplyQtTranslation(langFlag == 1);
}

}  // namespace quorvex::app
