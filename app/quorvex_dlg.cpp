#include "app/quorvex_dlg.h"

#include <QAction>
#include <QGuiApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/about_dlg.h"
#include "app/access_parts.h"
#include "app/accessible_widgets.h"
#include "app/help_viewer.h"
#include "app/presenter/access_names.h"
#include "app/report_action.h"
#include "app/presenter/outcome_reporter.h"
#include "app/presenter/window_commands.h"
#include "app/status_line.h"
#include "app/history_actions.h"
#include "app/instance_guard.h"
#include "app/keyboard_access.h"
#include "app/logo_picture.h"
#include "app/named_sets_menu.h"
#include "app/presenter/window_presenter.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "app/qt_timer_service.h"
#include "app/toolbar_items.h"
#include "files/backup_writer.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "panel/gearing_panel.h"
#include "params/gearing.h"
#include "protocol/command_table.h"
#include "protocol/session.h"

namespace quorvex::app {

// The dialog's client area: parent of the controls and the toolbar.
class ClientArea final : public QWidget {
public:
    explicit ClientArea(QWidget* dialog) : QWidget(dialog) {}
};

// Paints the lamps above the group box around them, so their colours stay pure,
// and remembers the colours it last painted over both lamps.
class LampOverlay final : public QWidget {
public:
    LampOverlay(CQuorvexDlg* dialog, QWidget* client) : QWidget(client), dialog_(dialog) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Whether the screen already shows these colours (false before the first paint).
    bool Shows(const LampFlags& flags) const { return painted_ && *painted_ == flags; }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.translate(-geometry().topLeft());  // lamp rectangles are in client coordinates
        const LampFlags flags = dialog_->LampState();
        PaintLamps(painter, dialog_->Lamps(), flags.linkReady, flags.escConnected);
        // A paint clipped to part of a lamp proves nothing about the rest.
        if (QRegion(rect()).subtracted(event->region()).isEmpty()) painted_ = flags;
    }

private:
    CQuorvexDlg* dialog_;
    std::optional<LampFlags> painted_;
};

namespace {
constexpr QSize kToolButtonSize(39, 38);
constexpr QSize kToolPictureSize(32, 32);
}  // namespace

CQuorvexDlg::CQuorvexDlg(const DialogBackend& backend, QWidget* parent)
    : QDialog(parent),
      backend_(backend),
      menuBar_(new QMenuBar(this)),
      client_(new ClientArea(this)),
      statusLine_(new StatusLine(this)) {
    setObjectName("CQuorvexDlg");
    setWindowTitle("BEC VOL");
    EnsureResources();
    setWindowIcon(QIcon(":/quorvex/icon.png"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    menuBar_->setNativeMenuBar(false);
    menuBar_->installEventFilter(this);
    // The menu's and the strip's heights follow their font, the same in both
    // languages: set before anything counts them.
    menuBar_->setFont(WindowTextFont(logicalDpiY()));
    statusLine_->setFont(menuBar_->font());
    resize(kTemplateWidthUnits * kPixelsPerDialogUnit,
           kTemplateHeightUnits * kPixelsPerDialogUnit + menuBar_->sizeHint().height() +
               statusLine_->StripHeight());
    // The template opens centred; the layout pass keeps its place only from there
    // (it records the bottom edge once and centres on it).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - (height() - statusLine_->StripHeight())) / 2);
    }
    Initialise();
}

CQuorvexDlg::~CQuorvexDlg() { Teardown(); }

void CQuorvexDlg::Initialise() {
    // The controls, the menu and the core's helpers.
    InstallAccessibleWidgets();
    view_ = std::make_unique<QtControlView>(this, client_);
    view_->BuildControls();
    view_->BuildMenu(menuBar_);
    host_ = std::make_unique<QtDialogHost>(this, [this] { RepaintLamps(); });
    timers_ = new QtTimerService(backend_.manualTimers, this);
    session_ = std::make_unique<Session>(*backend_.hid, *backend_.clock, *timers_, *host_,
                                         backend_.notifier);
    if (!backend_.backupOnCallerThread) session_->SetBackupWriter(std::make_unique<ThreadBackupWriter>());
    presenter_ = std::make_unique<WindowPresenter>(*session_, *view_);
    outcomes_ = std::make_unique<OutcomeReporter>(
        *session_, *presenter_, [this](const std::string& text) { statusLine_->SetText(QString::fromStdString(text)); },
        view_.get());
    view_->AddFontTarget(statusLine_);
    accessParts_ = std::make_unique<AccessParts>(client_, statusLine_);
    accessNames_ = std::make_unique<AccessNames>(*session_, *view_, [this](WindowPart part, const std::string& name) {
        accessParts_->Name(part, name);
    });
    view_->SetExtraHeight(statusLine_->StripHeight());
    timers_->SetTickHandler([this](int id) { OnTimer(id); });
    view_->SetSpeedAlertRule([this] { return presenter_ && presenter_->SpeedFieldAlert(); });
    view_->SetSpinHandler([this](int id, int direction) { presenter_->SpinClick(id, direction); });
    if (auto* speed = qobject_cast<QLineEdit*>(view_->Widget(ids::kSpeedField))) {
        // A typed speed the ESC would store as another value is said when the typing ends.
        connect(speed, &QLineEdit::textEdited, this, [this] { speedTyped_ = true; });
        connect(speed, &QLineEdit::editingFinished, this, [this] {
            if (std::exchange(speedTyped_, false)) outcomes_->Note(presenter_->SpeedStoredAsText());
        });
    }
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kUpdateButton}) {
        if (auto* button = qobject_cast<QPushButton*>(view_->Widget(id)))
            connect(button, &QPushButton::clicked, this, [this, id] { RunCommand(id); });
    }
    for (QMenu* menu : {view_->TopMenu(0), view_->TopMenu(1), view_->TopMenu(2)}) {
        for (QAction* action : menu->actions()) {
            const int command = action->data().toInt();
            connect(action, &QAction::triggered, this, [this, action, command] {
                // The check mark is the language's, not the click's: undo Qt's toggle.
                if (action->isCheckable()) {
                    const QSignalBlocker block(action);
                    action->setChecked(!action->isChecked());
                }
                RunCommand(command);
            });
        }
    }

    namedSets_ = std::make_unique<NamedSetsMenu>(this, view_->TopMenu(0), *session_, *view_, *host_, *backend_.clock,
                                                 [this](const std::string& text) { outcomes_->ShowOutcome(text); });
    history_ = std::make_unique<HistoryActions>(*session_, *view_->TopMenu(1), this, HistoryFolder(), host_.get());
    report_ = std::make_unique<ReportAction>(*session_, *backend_.hid, *backend_.clock, *view_->TopMenu(2), this);

    // Mark the window for later starts.
    if (!backend_.instanceName.isEmpty()) {
        guard_ = new InstanceGuard(this);
        connect(guard_, &InstanceGuard::raiseRequested, this, &CQuorvexDlg::BringToFront);
        guard_->Listen(backend_.instanceName);
    }

    // The base folder is the working directory; one that cannot be read
    // leaves it empty, so files are looked for from the root.  An installed
    // tool is given its folders instead.
    DataLocation location;
    if (backend_.location) {
        location = *backend_.location;
    } else {
        std::error_code error;
        const std::filesystem::path cwd = std::filesystem::current_path(error);
        location = InFolder(error ? std::string() : cwd.string());
    }
    baseFolder_ = QString::fromStdString(location.pictureFolder);
    languageFile_ = QDir(QString::fromStdString(location.languageFolder)).filePath("language.ini");

    // The toolbar with its pictures.
    BuildToolbar();

    // The session: the gearing calculator, the language file (and the
    // installed one behind a user's copy), captions, link detection.
    SessionOptions start;
    start.baseFolder = location.languageFolder;
    start.fallbackLanguageFile = location.fallbackLanguageFile;
    session_->Start(start);

    // Lamps start red.
    lamps_ = ToLampRects(PlaceLamps(*view_));
    lampOverlay_ = new LampOverlay(this, client_);
    lampOverlay_->setGeometry(lamps_.both);
    lampOverlay_->raise();
    lampOverlay_->show();
    accessParts_->PlaceLamps(lamps_);
    timers_->WatchDeviceNotices(backend_.notifier, [this] {
        session_->PumpDeviceNotices();
        RefreshCommands();
    });
    RefreshCommands();

    // The logo.
    LoadLogo();

    ApplyTabOrder(*view_);
    InstallMenuKey(this, menuBar_);
    InstallSpinKeys(*view_, [this](int spin, int direction) {
        presenter_->SpinClick(spin, direction);
        RefreshCommands();
    });
    // Entries added to the menus run no command of the table.
    connect(menuBar_, &QMenuBar::triggered, this, [this] { FocusFirstInput(*view_); });
    FocusFirstInput(*view_);
}

void CQuorvexDlg::BuildToolbar() {
    toolbar_ = new QToolBar(client_);
    toolbar_->setObjectName("MainToolbar");
    toolbar_->setIconSize(kToolPictureSize);
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setContentsMargins(0, 0, 0, 0);
    const std::vector<QImage> pictures = LoadToolbarPictures(baseFolder_ + "/res/");
    std::size_t picture = 0;
    for (const ToolbarButton& button : ToolbarButtons()) {
        // A picture that failed to load moved the later ones up one place.
        QIcon icon;
        if (picture < pictures.size()) icon = QIcon(QPixmap::fromImage(pictures[picture++]));
        QAction* action = toolbar_->addAction(icon, QString());
        action->setData(button.command);
        action->setToolTip(ToolTipText(button.command));
        const int command = button.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
        if (QWidget* widget = toolbar_->widgetForAction(action)) widget->setFixedSize(kToolButtonSize);
    }
    toolbar_->setGeometry(0, 0, client_->width(), toolbar_->sizeHint().height());
    toolbar_->raise();
    view_->AddFontTarget(toolbar_);
}

void CQuorvexDlg::LoadLogo() {
    auto* logo = qobject_cast<QLabel*>(view_->Widget(ids::kLogo));
    if (!logo) return;
    QImage image = LoadLogoOverBlack(baseFolder_ + "/Halviklogo.png");
    if (image.isNull()) image = BuiltInLogo();
    logo->setPixmap(QPixmap::fromImage(image));
    logo->update();
}

QWidget* CQuorvexDlg::Client() const { return client_; }

int CQuorvexDlg::RaiseRequests() const { return guard_ ? guard_->RaiseRequests() : 0; }

bool CQuorvexDlg::RunCommand(int id) {
    const std::optional<WindowCommand> command = WindowCommandOf(id);
    if (!command) return false;
    const AskNowFn ask = [this](Question question, const std::string& text) { return host_->AskNow(question, text); };
    if (!RunSessionCommand(*command, *session_, *presenter_, ask)) {
        switch (*command) {
        case WindowCommand::Help: OnHelp(); break;
        case WindowCommand::About: OnAbout(); break;
        default: OnExit(); break;
        }
    }
    RefreshCommands();
    FocusFirstInput(*view_);
    return true;
}

LampFlags CQuorvexDlg::LampState() const {
    if (!session_) return {};
    return {session_->State().linkReady, session_->State().escConnected};
}

// The engine asks after every poll reply, 33 times a second; a colour already
// on screen needs no repaint of the lamps and the group box behind them.
void CQuorvexDlg::RepaintLamps() {
    if (lampOverlay_ && lampOverlay_->Shows(LampState())) return;
    client_->update(lamps_.both);
}

void CQuorvexDlg::OnTimer(int id) {
    session_->OnTimer(id);
    RefreshCommands();
}

void CQuorvexDlg::RefreshCommands() {
    if (!session_ || tornDown_) return;
    const SessionMode mode = session_->Mode();
    const auto allowed = [mode](int id) { return CommandOffered(mode, id); };
    for (int id : {ids::kReadButton, ids::kSendButton, ids::kUpdateButton}) {
        if (QWidget* button = view_->Widget(id)) button->setEnabled(allowed(id));
    }
    for (const CommandAction& entry : CommandActions()) {
        // Undo also needs a write to undo: the history's Refresh sets it
        // once, where setting it here as well would flip it on every tick.
        if (entry.command != ids::kCmdUndo) entry.action->setEnabled(allowed(entry.command));
    }
    if (history_) history_->Refresh(mode == SessionMode::Ready);
}

const std::vector<CQuorvexDlg::CommandAction>& CQuorvexDlg::CommandActions() {
    // Runs after every tick.  The copy kept of each list shares its data
    // with the owner's, so any entry added or removed since gives the owner
    // a list of its own: only then are the commands read again.
    const std::array<QWidget*, 4> owners = {view_->TopMenu(0), view_->TopMenu(1), view_->TopMenu(2), toolbar_};
    bool same = true;
    for (std::size_t i = 0; i < owners.size(); ++i) {
        QList<QAction*> now = owners[i] ? owners[i]->actions() : QList<QAction*>();
        if (now.constData() != commandActionLists_[i].constData() || now.size() != commandActionLists_[i].size()) {
            commandActionLists_[i] = std::move(now);
            same = false;
        }
    }
    if (same) return commandActions_;
    commandActions_.clear();
    for (const QList<QAction*>& actions : commandActionLists_)
        for (QAction* action : actions) commandActions_.push_back({action, action->data().toInt()});
    return commandActions_;
}

void CQuorvexDlg::BringToFront() {
    showNormal();
    raise();
    activateWindow();
}

void CQuorvexDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A focused push button takes Enter, a field applies its value; Enter
        // never closes the window, which would lose what was typed.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            button->click();
        } else if (!ApplyFocusedField()) {
            focusNextChild();
        }
        return;
    }
    QDialog::keyPressEvent(event);  // Esc: the Cancel action
}

bool CQuorvexDlg::ApplyFocusedField() {
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (!edit || edit->isReadOnly()) return false;
    // A calculator field counts as a click of its spin buttons that moves
    // nothing: the value is kept within range and the maximum recomputed.
    for (int spin : {ids::kCellsSpin, ids::kPoleSpin, ids::kKvSpin, ids::kGearSpin, ids::kPinionSpin}) {
        const SpinSpec* spec = FindSpin(spin);
        if (spec && view_->Widget(spec->field) == edit) {
            presenter_->SpinClick(spin, 0);
            RefreshCommands();
            return true;
        }
    }
    if (edit == view_->Widget(ids::kSpeedField)) {
        edit->update();  // its colour follows the value against the maximum
        focusNextChild();
        return true;
    }
    return false;
}

void CQuorvexDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOutChildren();
}

bool CQuorvexDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar_ && event->type() == QEvent::LayoutRequest &&
        menuBar_->height() != menuBar_->sizeHint().height()) {
        LayOutChildren();
    }
    return QDialog::eventFilter(watched, event);
}

void CQuorvexDlg::LayOutChildren() {
    const int menuHeight = menuBar_->sizeHint().height();
    const int stripHeight = statusLine_->StripHeight();
    menuBar_->setGeometry(0, 0, width(), menuHeight);
    client_->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight - stripHeight));
    statusLine_->setGeometry(0, std::max(menuHeight, height() - stripHeight), width(), stripHeight);
    if (toolbar_) toolbar_->setGeometry(0, 0, client_->width(), toolbar_->sizeHint().height());
}

void CQuorvexDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The layout pass of the initialisation sized a window without a frame;
    // some window systems tell the frame only once the window is mapped.
    view_->RefitOuterSize();
    QTimer::singleShot(0, this, [this] { view_->RefitOuterSize(); });
}

void CQuorvexDlg::done(int result) {
    // Close box, Esc and Exit all end here.  Changes on the panel that were
    // never sent go only when the user says so; an update under way is
    // stopped only when the user insists, and then with the abandon frame.
    if (session_ && !tornDown_) {
        const AskNowFn ask = [this](Question question, const std::string& text) { return host_->AskNow(question, text); };
        if (!ConfirmClose(*session_, *presenter_, ask)) return;
    }
    QDialog::done(result);
    Teardown();
}

void CQuorvexDlg::Teardown() {
    if (tornDown_ || !session_) return;
    tornDown_ = true;
    // The notice watch goes before the registration that owns its descriptor.
    timers_->StopAll();
    session_->Shutdown();  // closes the link, ends the device-notice registration
}

void CQuorvexDlg::OnHelp() {
    const QString file = HelpViewer::HelpFile(baseFolder_, outcomes_->Chinese());
    std::string title = session_->LanguageText("helpTitle");
    if (title.empty()) title = "Help";
    if (help_) help_->close();
    help_ = new HelpViewer(file, QString::fromStdString(title), languageFile_, this);
    if (!help_->Loaded()) {
        const std::string missing = outcomes_->OutcomeText("helpMissing");
        host_->TellNow(missing + "\n" + QDir::toNativeSeparators(file).toStdString(),
                           MessageIcon::Exclamation);
        help_->deleteLater();
        return;
    }
    help_->show();
}

HelpViewer* CQuorvexDlg::Help() const { return help_.data(); }

void CQuorvexDlg::OnAbout() {
    CAboutDlg about(*backend_.hid, this, &session_->Texts());
    about.exec();
}

void CQuorvexDlg::OnExit() { accept(); }

}  // namespace quorvex::app
