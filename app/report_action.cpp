/*
 * Adds a report entry to the help menu and passes a trigger on to the writer, which saves through
 * the Qt prompts. The object listens to the session from construction to destruction, so a
 * language change re-reads the entry's caption.
 */
#include "app/report_action.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>

#include "panel/control_ids.h"
#include "protocol/session.h"

namespace quorvex::app {

ReportAction::ReportAction(Session& session, HidLibrary& hid, Clock& clock, QMenu& helpMenu, QWidget* window,
                           QtDialogHost& host)
    : QObject(window), session_(session), prompts_(window, host),
      writer_(session, hid, clock, {{"Qt", qVersion()}}) {
    action_ = helpMenu.addAction(QString::fromStdString(writer_.EntryCaption()));
    action_->setObjectName("saveReport");
    action_->setData(ids::kCmdSaveReport);
    connect(action_, &QAction::triggered, this, [this] { Save(); });
    session_.Subscribe(*this);
}

// The session outlives this object, so without this it would keep a reference to a destroyed
// listener.
ReportAction::~ReportAction() { session_.Unsubscribe(*this); }

void ReportAction::LanguageChanged(std::uint8_t, const PanelShape&) {
    action_->setText(QString::fromStdString(writer_.EntryCaption()));
}

bool ReportAction::SaveTo(const QString& path, QString& error) const {
    std::string reason;
    if (writer_.SaveTo(path.toStdString(), reason)) return true;
    error = QString::fromStdString(reason);
    return false;
}

void ReportAction::Save() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents location can be unnamed or not created yet; the home directory stands in for
    // it then.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    writer_.Save(prompts_, QDir::toNativeSeparators(folder).toStdString());
}

}  // namespace quorvex::app
