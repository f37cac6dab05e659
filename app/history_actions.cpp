#include "app/history_actions.h"

#include <QAction>
#include <QMenu>

#include "app/history_dialog.h"
#include "app/presenter/history_texts.h"
#include "app/presenter/menu_mnemonics.h"
#include "app/qt_dialog_host.h"
#include "files/update_backup.h"
#include "app/qt_control_view.h"
#include "panel/control_ids.h"
#include "protocol/session.h"

namespace quorvex::app {

HistoryActions::HistoryActions(Session& session, QMenu& menu, QWidget* parent, const std::string& folder,
                               QtDialogHost* host)
    : QObject(parent), session_(session), parent_(parent), host_(host),
      store_(folder, kHistoryLimit, BackupFolder()) {
    QtControlView::MarkAddedEntry(menu.addSeparator());
    undo_ = menu.addAction(QString());
    QtControlView::MarkAddedEntry(undo_);
    undo_->setObjectName("historyUndo");
    undo_->setData(ids::kCmdUndo);
    undo_->setShortcut(QKeySequence::Undo);
    undo_->setShortcutContext(Qt::WindowShortcut);
    undo_->setEnabled(false);
    list_ = menu.addAction(QString());
    QtControlView::MarkAddedEntry(list_);
    list_->setObjectName("historyList");
    list_->setData(ids::kCmdHistory);
    ApplyTexts();
    connect(undo_, &QAction::triggered, this, [this] { session_.Undo(); });
    connect(list_, &QAction::triggered, this, [this] { ShowHistory(); });
    session_.SetHistory(&store_);
    session_.Subscribe(*this);
}

HistoryActions::~HistoryActions() {
    session_.Unsubscribe(*this);
    session_.SetHistory(nullptr);
}

QString HistoryActions::Text(const char* key, const char* fallback) const {
    const std::string text = session_.LanguageText(key);
    return QString::fromStdString(text.empty() ? fallback : text);
}

void HistoryActions::LanguageChanged(std::uint8_t, const PanelShape&) { ApplyTexts(); }

void HistoryActions::ApplyTexts() {
    // Access keys apart from Restore Default Data's R.
    undo_->setText(QString::fromStdString(WithMnemonic(Text("menuUndo", "Undo Last Write").toStdString(), 'U')));
    list_->setText(QString::fromStdString(WithMnemonic(Text("menuHistory", "Write History...").toStdString(), 'H')));
}

void HistoryActions::Refresh(bool writesAllowed) {
    undo_->setEnabled(writesAllowed && session_.UndoAvailable());
}

void HistoryActions::ShowHistory() {
    HistoryDialog dialog(session_, ListUserHistory(), parent_);
    if (dialog.exec() != QDialog::Accepted || !dialog.ChosenItem()) return;
    WriteBack(*dialog.ChosenItem());
}

bool HistoryActions::WriteBack(const HistoryItem& item) {
    // What the ESC would lose is said first, No the default; a set the ESC
    // holds already goes on to the session, which says so and sends nothing.
    const std::vector<std::uint8_t>& written = item.writes.empty() ? item.reply : item.writes;
    if (host_ != nullptr && written != session_.LastParamReply()) {
        const std::string question =
            WriteBackQuestion(session_.Texts(), item, session_.LastParamReply(), session_.GearingMax());
        if (!host_->AskNow(Question::WriteBackHistory, question)) return false;
    }
    return session_.RestoreHistoryEntry(item.path) == CommandResult::Started;
}

}  // namespace quorvex::app
