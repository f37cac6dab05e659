// The File menu's named sets in the Qt window: Save Set..., Apply Set...,
// Delete Set, and "Write this set to each ESC connected next" with its
// count.  What they ask and say is the presenter's (NamedSetsCommands,
// EachEscRun); this view adds the entries and answers the questions with
// Qt's dialogs.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/presenter/each_esc_run.h"
#include "app/presenter/named_sets_commands.h"
#include "app/qt_prompts.h"
#include "link/clock.h"
#include "panel/control_view.h"
#include "protocol/session.h"
#include "protocol/session_events.h"

class QAction;
class QMenu;
class QWidget;

namespace quorvex::app {

class QtDialogHost;

class NamedSetsMenu final : public QObject, private SessionEvents {
    Q_OBJECT
public:
    // Appends its entries to fileMenu; session, view, host and clock outlive it.
    // outcome shows an outcome whole in the status line and what fits in the status field.
    NamedSetsMenu(QWidget* window, QMenu* fileMenu, Session& session, ControlView& view,
                  QtDialogHost& host, Clock& clock, OutcomeSink outcome = {});
    ~NamedSetsMenu() override;

    // The entries' commands.
    void SaveSet() { commands_.SaveSet(); }
    void ApplySet() { commands_.ApplySet(); }
    void DeleteSet() { commands_.DeleteSet(); }
    void SetEach(bool on);
    // Lets the sequence send a write it decided on (the timer calls it while
    // the sequence runs; tests that tick by hand call it themselves).
    void Pump() { each_.Pump(); }

    const EscSequence& Sequence() const { return each_.Sequence(); }
    QAction* SaveAction() const { return save_; }
    QAction* ApplyAction() const { return apply_; }
    QAction* DeleteAction() const { return delete_; }
    QAction* EachAction() const { return eachAction_; }
    // What the sequence did so far, as the entry and the status line show it.
    QString CountText() const { return QString::fromStdString(each_.CountText()); }

    // --- Test seam: the next name, list or yes/no prompts answer at once
    // (nullopt: cancelled; a yes/no prompt takes any text as yes).
    void SetNextAnswer(const std::optional<QString>& answer) { prompts_.QueueAnswer(answer); }
    QStringList LastChoices() const;

private:
    // SessionEvents: captions follow the language.
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    void ApplyTexts();

    Session& session_;
    QtPrompts prompts_;
    NamedSetsCommands commands_;
    EachEscRun each_;
    QTimer pump_;
    QAction* save_ = nullptr;
    QAction* apply_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* eachAction_ = nullptr;
};

}  // namespace quorvex::app
