/*
 * Adds Undo and the history list to a menu and ties them to HistoryCommands: Undo directly, the
 * list through a modal dialog whose chosen item goes to WriteBack(). The object listens to the
 * session as long as it lives, to renew the captions when the language changes.
 */
#include "app/history_actions.h"

#include <QAction>
#include <QMenu>

#include "app/history_dialog.h"
#include "app/qt_control_view.h"
#include "app/qt_dialog_host.h"
#include "panel/control_ids.h"
#include "protocol/session.h"

namespace quorvex::app {

// commands_ gets a raw pointer to prompts_, so prompts_ must stay declared before it: made first,
// destroyed last.
HistoryActions::HistoryActions(Session& session, QMenu& menu, QWidget* parent, const std::string& folder,
                               QtDialogHost* host)
    : QObject(parent), session_(session), parent_(parent),
      prompts_(host != nullptr ? std::make_unique<QtPrompts>(parent, *host) : nullptr),
      commands_(session, folder, prompts_.get()) {
    QtControlView::MarkAddedEntry(menu.addSeparator());
    undo_ = menu.addAction(QString());
    QtControlView::MarkAddedEntry(undo_);
    undo_->setObjectName("historyUndo");
    undo_->setData(ids::kCmdUndo);
    undo_->setShortcut(QKeySequence::Undo);
    undo_->setShortcutContext(Qt::WindowShortcut);
    // Stays off until Refresh() finds something to undo.
    undo_->setEnabled(false);
    list_ = menu.addAction(QString());
    QtControlView::MarkAddedEntry(list_);
    list_->setObjectName("historyList");
    list_->setData(ids::kCmdHistory);
    ApplyTexts();
    connect(undo_, &QAction::triggered, this, [this] { commands_.Undo(); });
    connect(list_, &QAction::triggered, this, [this] { ShowHistory(); });
    // Last, because LanguageChanged() uses both actions.
    session_.Subscribe(*this);
}

HistoryActions::~HistoryActions() { session_.Unsubscribe(*this); }

void HistoryActions::LanguageChanged(std::uint8_t, const PanelShape&) { ApplyTexts(); }

void HistoryActions::ApplyTexts() {
    undo_->setText(QString::fromStdString(commands_.UndoCaption()));
    list_->setText(QString::fromStdString(commands_.ListCaption()));
}

void HistoryActions::Refresh(bool writesAllowed) { undo_->setEnabled(commands_.UndoEnabled(writesAllowed)); }

void HistoryActions::ShowHistory() {
    // The list is read afresh at each opening; the dialog outlives the write-back, which uses its
    // item.
    HistoryDialog dialog(session_, ListUserHistory(), parent_);
    if (dialog.exec() != QDialog::Accepted || !dialog.ChosenItem()) return;
    WriteBack(*dialog.ChosenItem());
}

}  // namespace quorvex::app
