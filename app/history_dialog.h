// The history list: each kept set and update backup with its time, the
// write it was kept before, its ESC kind and whether it is an update backup.
// Only readable entries of the connected ESC's kind can be chosen; the
// others are greyed with the reason.  Whether the connected ESC is the one
// an entry came from is the session's to prove when it is written back.
#pragma once

#include <QDialog>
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
    QTreeWidget* List() const { return list_; }
    QPushButton* WriteBackButton() const { return writeBack_; }
    // Whether the connected ESC takes item; the reason in why when not.
    static bool Restorable(const Session& session, const HistoryItem& item, std::string& why);

private:
    std::vector<HistoryItem> items_;
    std::string chosen_;
    QTreeWidget* list_;
    QPushButton* writeBack_;
};

}  // namespace quorvex::app
