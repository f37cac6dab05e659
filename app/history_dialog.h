// The history list: each kept set and update backup with its time, the
// write it was kept before, its ESC kind, whether it is an update backup
// and what the write changed.
// Only readable entries of the connected ESC's kind can be chosen; the
// others are greyed with the reason.  Whether the connected ESC is the one
// an entry came from is the session's to prove when it is written back.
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
    // Whether the connected ESC takes item; the reason in why when not.
    static bool Restorable(const Session& session, const HistoryItem& item, std::string& why);

private:
    std::vector<HistoryItem> items_;
    std::string chosen_;
    std::optional<HistoryItem> chosenItem_;
    QTreeWidget* list_;
    QPushButton* writeBack_;
};

}  // namespace quorvex::app
