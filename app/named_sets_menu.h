// The File menu's named sets: Save Set..., Apply Set..., Delete Set, and
// "Write this set to each ESC connected next", which hands the set shown to
// the core's EscSequence and shows its count.  Texts come from the language
// file, with English ones built in.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "panel/control_view.h"
#include "protocol/esc_sequence.h"
#include "protocol/host.h"
#include "protocol/session.h"
#include "protocol/session_events.h"

class QAction;
class QMenu;
class QWidget;

namespace quorvex::app {

class QtDialogHost;

class NamedSetsMenu final : public QObject, private SessionEvents {
    Q_OBJECT
public:
    // Shows an outcome whole in the status line, and in the status field it
    // or, where it does not fit, brief.
    using Outcome = std::function<void(const std::string& text, const std::string& brief)>;
    // Appends its entries to fileMenu; session, view, host and clock outlive it.
    NamedSetsMenu(QWidget* window, QMenu* fileMenu, Session& session, ControlView& view,
                  QtDialogHost& host, Clock& clock, Outcome outcome = {});
    ~NamedSetsMenu() override;

    // The entries' commands.
    void SaveSet();
    void ApplySet();
    void DeleteSet();
    void SetEach(bool on);
    // Lets the sequence send a write it decided on (the timer calls it while
    // the sequence runs; tests that tick by hand call it themselves).
    void Pump() { sequence_.Pump(); }

    const EscSequence& Sequence() const { return sequence_; }
    QAction* SaveAction() const { return save_; }
    QAction* ApplyAction() const { return apply_; }
    QAction* DeleteAction() const { return delete_; }
    QAction* EachAction() const { return each_; }
    // What the sequence did so far, as the entry and the status line show it.
    QString CountText() const;

    // --- Test seam: the next name, list or yes/no prompts answer at once
    // (nullopt: cancelled; a yes/no prompt takes any text as yes).
    void SetNextAnswer(const std::optional<QString>& answer) {
        answers_.push_back({answer.has_value(), answer.value_or(QString())});
    }
    QStringList LastChoices() const { return lastChoices_; }

private:
    // SessionEvents: captions follow the language.
    void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
    void ApplyTexts();
    // The text of key in the window's language, else the built-in English.
    QString Text(const char* key) const;
    // The key's text for count things: its variant for one where the language has it.
    QString CountedText(const char* key, long long count) const;
    // A name typed, an item chosen (choices not empty) or a yes (text ""
    // answered); nullopt when cancelled.
    std::optional<QString> Ask(const QString& prompt, const QStringList& choices, bool yesNo);
    // The name of the set the user picks from the sets' entries (each with
    // its kind and time; only sets this tool can read with readableOnly);
    // nullopt when there is none (said so) or the user cancelled.
    std::optional<QString> ChooseSet(bool readableOnly);
    // The parameter set the panel shows, as bytes the ESC would store, with
    // its kind; false with the reason shown when there is none.
    bool ShownSet(ParamSet& set);
    // A message box with text, which the status line keeps.
    void Tell(const QString& text);
    // text in the status line and the field.
    // brief: what the status field may show where text does not fit.
    void Say(const QString& text, const QString& brief = {});
    void Told(const EscResult& result);

    QWidget* window_;
    Session& session_;
    ControlView& view_;
    QtDialogHost& host_;
    EscSequence sequence_;
    Outcome outcome_;
    std::vector<std::string> escLines_;  // one per ESC the running sequence met
    QTimer pump_;
    QAction* save_ = nullptr;
    QAction* apply_ = nullptr;
    QAction* delete_ = nullptr;
    QAction* each_ = nullptr;
    struct Answer {
        bool given;  // false: cancelled
        QString text;
    };
    std::deque<Answer> answers_;
    QStringList lastChoices_;
};

}  // namespace quorvex::app
