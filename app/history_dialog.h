// The history list in the Qt window: the presenter's rows (HistoryRows),
// greyed with the reason where the connected ESC cannot take them, and the
// Write Back button for the one chosen.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "files/settings_history.h"

class QPushButton;
class QTreeWidget;

namespace quorvex {
class Session;
}

namespace quorvex::app {

class HistoryDialog final : public QDialog {
public:
    HistoryDialog(Session& session, std::vector<HistoryItem> items, QWidget* parent);
    // The entry to write back, "" when none was chosen.
    const std::string& Chosen() const { return chosen_; }
    // The entry chosen, when one was.
    const std::optional<HistoryItem>& ChosenItem() const { return chosenItem_; }
    QTreeWidget* List() const { return list_; }
    QPushButton* WriteBackButton() const { return writeBack_; }

private:
    std::vector<HistoryItem> items_;
    std::string chosen_;
    std::optional<HistoryItem> chosenItem_;
    QTreeWidget* list_;
    QPushButton* writeBack_;
};

}  // namespace quorvex::app
