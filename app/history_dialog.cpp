#include "app/history_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/presenter/history_texts.h"
#include "base/frames.h"
#include "files/write_command.h"
#include "protocol/session.h"

namespace quorvex::app {
namespace {

constexpr int kChangeColumn = 4;  // what the write changed

QString TextOf(const Session& session, const char* key, const char* fallback) {
    const std::string text = session.LanguageText(key);
    return QString::fromStdString(text.empty() ? fallback : text);
}

}  // namespace

bool HistoryDialog::Restorable(const Session& session, const HistoryItem& item, std::string& why) {
    const EngineState& state = session.State();
    if (!state.escConnected || !state.paramsLoaded || session.Mode() != SessionMode::Ready) {
        why = session.LanguageText("linkNoEstablished");
        if (why.empty()) why = "The link box or the ESC is not connected.";
        return false;
    }
    if (!item.readable) {
        why = item.problem;
        return false;
    }
    if (!item.beforeKept) {
        why = session.LanguageText("historyNote");
        if (why.empty()) why = "a write whose settings could not be kept: nothing to write back";
        return false;
    }
    if (item.kind != state.kind || item.reply.size() != session.LastParamReply().size() ||
        ParamFrameLengthFor(item.kind) == 0) {
        why = session.LanguageText("historyOtherKind");
        if (why.empty()) why = "of another kind of ESC than the one connected";
        return false;
    }
    return true;
}

HistoryDialog::HistoryDialog(Session& session, std::vector<HistoryItem> items, QWidget* parent)
    : QDialog(parent), items_(std::move(items)) {
    setObjectName("HistoryDialog");
    setWindowTitle(TextOf(session, "historyTitle", "Write History"));
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels(TextOf(session, "historyColumns", "Time|Write|ESC kind|Kind of entry").split('|')
                           << TextOf(session, "historyChanges", "Changes"));
    const QString entryText = TextOf(session, "historyEntry", "kept before a write");
    const QString backupText = TextOf(session, "historyBackup", "update backup");
    for (const HistoryItem& item : items_) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(0, QString::fromStdString(item.time));
        row->setText(1, QString::fromStdString(
                            item.readable ? WriteCommandLabel(session.Texts(), item.command, item.commandName)
                                          : "?"));
        row->setText(2, QString::number(item.kind) + " (" + EscKindName(item.kind) + ")");
        row->setText(3, item.updateBackup ? backupText : entryText);
        row->setText(kChangeColumn,
                     QString::fromStdString(HistoryRowChange(session.Texts(), item, session.GearingMax())));
        std::string why;
        if (!Restorable(session, item, why)) {
            row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
            for (int c = 0; c <= kChangeColumn; ++c) row->setToolTip(c, QString::fromStdString(why));
        } else {
            // The name the command line knows it by, and where it lies.
            for (int c = 0; c <= kChangeColumn; ++c)
                row->setToolTip(c, QString::fromStdString(item.ref + "  " + item.path));
        }
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(this);
    writeBack_ = buttons->addButton(TextOf(session, "historyRestore", "Write Back"), QDialogButtonBox::AcceptRole);
    buttons->addButton(TextOf(session, "historyClose", "Close"), QDialogButtonBox::RejectRole);
    writeBack_->setEnabled(false);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        writeBack_->setEnabled(current != nullptr && (current->flags() & Qt::ItemIsEnabled));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const int at = list_->indexOfTopLevelItem(list_->currentItem());
        if (at < 0 || !(list_->currentItem()->flags() & Qt::ItemIsEnabled)) return;
        chosen_ = items_[static_cast<std::size_t>(at)].path;
        chosenItem_ = items_[static_cast<std::size_t>(at)];
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(640, 360);
}

}  // namespace quorvex::app
