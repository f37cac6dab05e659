// Help > Save a Report...: the window keeps the frames of its last minutes
// and writes them, with what it knows of the program, the system, the boxes
// and the ESC, to a text file the user chooses.
#pragma once

#include <QObject>
#include <QString>

#include "protocol/frame_ring.h"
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

class ReportAction final : public QObject, private SessionEvents {
public:
    ReportAction(Session& session, HidLibrary& hid, Clock& clock, QMenu& helpMenu, QWidget* window);
    ~ReportAction() override;

    QAction* Action() const { return action_; }
    // Asks for the file, writes the report and says how it went.
    void Save();
    // The report as it would be written now.
    std::string Compose() const;
    // Writes it to path; false with the reason in error.
    bool SaveTo(const QString& path, QString& error) const;

private:
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    QString Text(const char* key, const char* english) const;
    // The menu entry's caption with its access key.
    QString EntryText() const;

    Session& session_;
    HidLibrary& hid_;
    Clock& clock_;
    QWidget* window_;
    QAction* action_;
    FrameRing ring_;
    std::uint32_t startMs_;
};

}  // namespace quorvex::app
