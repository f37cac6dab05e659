// The tool's only window: builds the controls, the menu and
// the toolbar, owns the Session that does all the work and the presenter
// that shows what it reports, paints the logo and the two lamps and routes
// every command through one dispatch table.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/lamps.h"
#include "files/data_location.h"

class QAction;
class QMenuBar;
class QToolBar;

namespace quorvex {
class Clock;
class DeviceNotifier;
class HidLibrary;
class AccessNames;
class OutcomeReporter;
class Session;
class WindowPresenter;
}  // namespace quorvex

namespace quorvex::app {

class AccessParts;
class InstanceGuard;
class NamedSetsMenu;
class QtControlView;
class QtDialogHost;
class QtTimerService;
class StatusLine;
class HelpViewer;
class HistoryActions;
class ReportAction;

// What the window runs against; main.cpp picks the real or the simulated link box.
struct DialogBackend {
    HidLibrary* hid = nullptr;
    Clock* clock = nullptr;
    DeviceNotifier* notifier = nullptr;  // may be null: plugging is then not followed
    QString instanceName;                // single-instance socket; empty: no guard
    bool manualTimers = false;           // tests tick the session themselves
    // The backup before an update written before the command returns (tests
    // on a manual clock); otherwise on a thread of its own, so that the
    // window keeps repainting while it is flushed to disk.
    bool backupOnCallerThread = false;
    // Where language.ini, the logo and res/ lie; none: all in the working directory.
    std::optional<DataLocation> location;
};

class ClientArea;
class LampOverlay;

class CQuorvexDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CQuorvexDlg(const DialogBackend& backend, QWidget* parent = nullptr);
    ~CQuorvexDlg() override;

    // Runs the handler bound to a command or control id; false when the
    // dispatch table binds nothing to it.
    bool RunCommand(int id);

    // One fire of timer id, as the window's timers deliver it: the session's
    // tick, then the commands greyed for the state it left.
    void OnTimer(int id);

    Session& GetSession() { return *session_; }
    WindowPresenter& Presenter() { return *presenter_; }
    NamedSetsMenu& NamedSets() { return *namedSets_; }
    QtControlView& View() { return *view_; }
    QtDialogHost& Host() { return *host_; }
    QtTimerService& Timers() { return *timers_; }
    // The strip along the bottom with the whole text of the last outcome.
    StatusLine* GetStatusLine() const { return statusLine_; }
    OutcomeReporter& Outcomes() { return *outcomes_; }
    // The help window Help > Help opened last, while it is open.
    HelpViewer* Help() const;
    QWidget* Client() const;
    QToolBar* Toolbar() const { return toolbar_; }
    QMenuBar* Menu() const { return menuBar_; }
    HistoryActions& History() { return *history_; }
    ReportAction& Report() { return *report_; }
    const LampRects& Lamps() const { return lamps_; }
    // The folder of the logo and res/ (the working directory unless installed).
    QString BaseFolder() const { return baseFolder_; }
    // Requests of later starts to come forward, answered so far.
    int RaiseRequests() const;
    // The colours the lamps should show now (both red before the session exists).
    LampFlags LampState() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Enter in a field: the field's value taken as the spin buttons would
    // take it, then the next control; false when the focus is in no field.
    bool ApplyFocusedField();
    void resizeEvent(QResizeEvent* event) override;
    // The menu bar asks for a new layout when its captions change (a
    // language switch): it is given the height its new captions need.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void LayOutChildren();
    void showEvent(QShowEvent* event) override;

public slots:
    void done(int result) override;

private:
    void Initialise();
    void BuildToolbar();
    void LoadLogo();
    void BringToFront();
    void RepaintLamps();
    // Greys the buttons, menu entries and toolbar pictures of the commands
    // the session's state does not allow, and restores the others.
    void RefreshCommands();
    // The menu entries and toolbar pictures with the command each carries,
    // read again only when an entry was added or removed.
    struct CommandAction {
        QAction* action;
        int command;
    };
    const std::vector<CommandAction>& CommandActions();
    void Teardown();

    // The window's own commands; the others are the shared RunSessionCommand's.
    void OnHelp();
    void OnAbout();
    void OnExit();

    DialogBackend backend_;
    QMenuBar* menuBar_;
    ClientArea* client_;
    QToolBar* toolbar_ = nullptr;
    InstanceGuard* guard_ = nullptr;
    std::unique_ptr<QtControlView> view_;
    std::unique_ptr<QtDialogHost> host_;
    QtTimerService* timers_;
    std::unique_ptr<Session> session_;  // uses the three above
    std::unique_ptr<WindowPresenter> presenter_;  // paints what session_ reports on view_
    std::unique_ptr<NamedSetsMenu> namedSets_;    // File menu's sets; follows session_
    std::unique_ptr<OutcomeReporter> outcomes_;   // words what session_ reports for statusLine_
    bool speedTyped_ = false;  // the speed field was typed into since its last edit ended
    StatusLine* statusLine_;
    std::unique_ptr<AccessParts> accessParts_;    // the lamps and the strip for a screen reader
    std::unique_ptr<AccessNames> accessNames_;    // names them and the controls; uses session_
    QPointer<HelpViewer> help_;
    QString languageFile_;
    std::unique_ptr<HistoryActions> history_;     // Undo and the history list; uses session_
    std::unique_ptr<ReportAction> report_;        // Help > Save a Report...; uses session_
    LampRects lamps_;
    LampOverlay* lampOverlay_ = nullptr;
    std::array<QList<QAction*>, 4> commandActionLists_;  // of the three menus and the toolbar
    std::vector<CommandAction> commandActions_;
    QString baseFolder_;
    bool tornDown_ = false;
};

}  // namespace quorvex::app
