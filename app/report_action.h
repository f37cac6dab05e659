// Help > Save a Report... in the Qt window: the entry, the save dialog and
// the message after it; the presenter's ReportWriter keeps the frames and
// writes the report.
#pragma once

#include <QObject>
#include <QString>

#include "app/presenter/report_writer.h"
#include "app/qt_prompts.h"
#include "protocol/session_events.h"

class QAction;
class QMenu;
class QWidget;

namespace quorvex {
class Clock;
class HidLibrary;
class Session;
}  // namespace quorvex

namespace quorvex::app {

class QtDialogHost;

class ReportAction final : public QObject, private SessionEvents {
public:
    // host shows the message after the save; all outlive it.
    ReportAction(Session& session, HidLibrary& hid, Clock& clock, QMenu& helpMenu, QWidget* window,
                 QtDialogHost& host);
    ~ReportAction() override;

    QAction* Action() const { return action_; }
    // Asks for the file, writes the report and says how it went.
    void Save();
    // The report as it would be written now.
    std::string Compose() const { return writer_.Compose(); }
    // Writes it to path; false with the reason in error.
    bool SaveTo(const QString& path, QString& error) const;

private:
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;

    Session& session_;
    QtPrompts prompts_;
    ReportWriter writer_;
    QAction* action_;
};

}  // namespace quorvex::app
