// The window's way back in the Qt window: Undo of the last write (Operation
// menu, Ctrl+Z) and the history list, which writes back any kept set of the
// connected ESC's kind.  The presenter's HistoryCommands decides and asks.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "app/presenter/history_commands.h"
#include "app/qt_prompts.h"
#include "files/settings_history.h"
#include "protocol/session_events.h"

class QAction;
class QMenu;
class QWidget;

namespace quorvex {
class Session;
}

namespace quorvex::app {

class QtDialogHost;

class HistoryActions final : public QObject, private SessionEvents {
public:
    // Adds the entries to menu and hands the session the store in folder;
    // host asks before a write-back (none: no question).
    HistoryActions(Session& session, QMenu& menu, QWidget* parent, const std::string& folder,
                   QtDialogHost* host = nullptr);
    ~HistoryActions() override;

    // Undo only while the ESC that was changed stays connected; the list
    // while the session takes a write.
    void Refresh(bool writesAllowed);
    // Opens the history list (modal).
    void ShowHistory();
    // Asks whether to write item back, naming what it changes on the ESC,
    // and on a yes has the session write it; true when the write started.
    bool WriteBack(const HistoryItem& item) { return commands_.WriteBack(item); }
    QAction* UndoAction() const { return undo_; }
    QAction* HistoryAction() const { return list_; }

private:
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    void ApplyTexts();  // the entries' captions in the window's language

    Session& session_;
    QWidget* parent_;
    std::unique_ptr<QtPrompts> prompts_;  // none without a host
    HistoryCommands commands_;
    QAction* undo_;
    QAction* list_;
};

}  // namespace quorvex::app
