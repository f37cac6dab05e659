// The window's way back: Undo of the last write (Operation menu, Ctrl+Z) and
// the history list, which writes back any kept set of the connected ESC's
// kind.  It lends the session the store the sets are kept in before each
// write.
#pragma once

#include <QObject>
#include <QString>

#include "files/settings_history.h"
#include "protocol/session_events.h"

class QAction;
class QMenu;
class QWidget;

namespace quorvex {
class Session;
}

namespace quorvex::app {

class HistoryActions final : public QObject, private SessionEvents {
public:
    // Adds the entries to menu and hands the session the store in folder.
    HistoryActions(Session& session, QMenu& menu, QWidget* parent, const std::string& folder);
    ~HistoryActions() override;

    // Undo only while the ESC that was changed stays connected; the list
    // while the session takes a write.
    void Refresh(bool writesAllowed);
    // Opens the history list (modal).
    void ShowHistory();
    QAction* UndoAction() const { return undo_; }
    QAction* HistoryAction() const { return list_; }

private:
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    void ApplyTexts();  // the entries' captions in the window's language
    QString Text(const char* key, const char* fallback) const;

    Session& session_;
    QWidget* parent_;
    SettingsHistoryStore store_;
    QAction* undo_;
    QAction* list_;
};

}  // namespace quorvex::app
