/*
 * Shows history items as rows and records the one picked. The dialog writes nothing itself: its
 * button stores the choice and accepts, and the caller reads ChosenItem() after exec(). Rows are
 * tied to items_ by position alone, so the list must keep the order in which it was filled and not
 * be sorted.
 */
#include "app/history_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/presenter/history_rows.h"
#include "protocol/session.h"

namespace quorvex::app {

HistoryDialog::HistoryDialog(Session& session, std::vector<HistoryItem> items, QWidget* parent)
    : QDialog(parent), items_(std::move(items)) {
    setObjectName("HistoryDialog");
    const HistoryListTexts texts = HistoryListTextsOf(session);
    setWindowTitle(QString::fromStdString(texts.title));
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    QStringList headers;
    for (const std::string& column : texts.columns) headers << QString::fromStdString(column);
    list_->setHeaderLabels(headers);
    // Relies on HistoryRows() giving its rows in the order of items_, so that row 2 stands for
    // items_[2].
    for (const HistoryRow& row : HistoryRows(session, items_)) {
        auto* item = new QTreeWidgetItem(list_);
        for (int c = 0; c < kHistoryColumns; ++c) {
            item->setText(c, QString::fromStdString(row.cells[static_cast<std::size_t>(c)]));
            item->setToolTip(c, QString::fromStdString(row.tip));
        }
        // Only the enabled flag is cleared; the row keeps its cells and its tip, and the button
        // handlers test this flag.
        if (!row.enabled) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(this);
    writeBack_ = buttons->addButton(QString::fromStdString(texts.writeBack), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromStdString(texts.close), QDialogButtonBox::RejectRole);
    writeBack_->setEnabled(false);
    // current is null when no row is current, for example once the list is emptied.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        writeBack_->setEnabled(current != nullptr && (current->flags() & Qt::ItemIsEnabled));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Without a current item the index is -1, and the test below returns before the null item
        // is touched.
        const int at = list_->indexOfTopLevelItem(list_->currentItem());
        if (at < 0 || !(list_->currentItem()->flags() & Qt::ItemIsEnabled)) return;
        // Stored before accept(), which ends exec() and lets the caller read the choice.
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
