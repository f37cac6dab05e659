// What the parts of a session share: the link, the clock, the timers, the
// dialogs of the window around the core and the observers told what happens.
// The Session owns one and lends it to each part by reference.  Each command
// builds its own frames; nothing rides from one to the next.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/frames.h"
#include "link/clock.h"
#include "link/link.h"
#include "files/backup_writer.h"
#include "files/settings_history.h"
#include "protocol/host.h"
#include "protocol/host_requests.h"
#include "protocol/outcomes.h"
#include "protocol/session_events.h"
#include "protocol/timers.h"

namespace quorvex {

struct SessionContext {
    SessionContext(Link& l, Clock& c, TimerService& t, DialogHost& h)
        : link(l), clock(c), timers(t), host(h), requests(h, fanOut_) {}
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;

    Link& link;
    Clock& clock;
    TimerService& timers;
    DialogHost& host;
    // The speed's upper bound from the window's gearing calculator; the speed
    // ratio is read and written against it.
    std::int32_t gearingMax = 0;
    // Where the ESC's set is kept before each write; nullptr keeps nothing.
    SettingsHistory* history = nullptr;
    // Who writes the backups and the history entries (on the caller's
    // thread unless replaced); never null.
    std::unique_ptr<BackupWriter> writer = std::make_unique<DirectBackupWriter>();
    // Where the way to the ESC stands, as last raised (the session keeps it).
    LinkReport linkReport;

    // Sends frame with its length through the link.
    bool Send(const FrameBuffer& frame);
    void SendCommand(std::uint8_t code);
    void SendCommand(const std::array<std::uint8_t, 2>& code);
    // A message whose closing nothing waits for (the exchange still waits;
    // see HostRequests).
    void ShowMessage(const std::string& text, MessageIcon icon) { requests.Message(text, icon); }
    // Tells the events why a command sent nothing, and returns the reason.
    CommandResult Refuse(CommandResult reason);
    // The status line's new text.
    void Status(const std::string& text) { Events().StatusChanged(text); }

    // Every observer: the subscribers in the order they came, then the one set.
    SessionEvents& Events() { return fanOut_; }
    // nullptr: nowhere.
    void SetEvents(SessionEvents* events) { fanOut_.main = events; }
    void Subscribe(SessionEvents& events);
    void Unsubscribe(SessionEvents& events);

private:
    class FanOut final : public SessionEvents {
    public:
        void ConnectionChanged(bool linkReady, bool escConnected) override;
        void LinkSituationChanged(const LinkReport& report) override;
        void ParamReplyRead(const ParamReply& reply) override;
        void WriteChecked(const WriteCheck& check) override;
        void UpdateProgress(int percent) override;
        void UpdateFinished(UpdateOutcome outcome) override;
        void CommandRefused(CommandResult reason) override;
        void MessageShown(const std::string& text) override;
        void QuestionAnswered(Question question, bool yes) override;
        void StatusChanged(const std::string& text) override;
        void LinkVersionRead(const std::string& text) override;
        void EscVersionRead(const std::string& text) override;
        void LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) override;
        void GearingReset(std::int32_t max) override;
        void ParamPanelEnabled(bool enabled) override;
        void ParamListsEmptied(std::uint8_t kind) override;
        void ParamSetSent(const ParamSet& set) override;
        void ParamFileImported(const ParamFile& file, const PanelShape& shape) override;
        void ParamFileSaved(const std::string& path) override;
        void ParamFileLoaded(const std::string& path) override;
        void ProgressShown(std::int32_t sent, std::int32_t total) override;
        void ProgressHidden() override;

        std::vector<SessionEvents*> subscribers;
        SessionEvents* main = nullptr;

    private:
        template <typename Call>
        void Each(Call call) {
            // A copy: an observer may subscribe or leave from inside a call.
            const std::vector<SessionEvents*> now = subscribers;
            for (SessionEvents* s : now) call(*s);
            if (main != nullptr) call(*main);
        }
    };
    FanOut fanOut_;

public:
    // The messages, questions and file dialogs open at the host.
    HostRequests requests;
};

}  // namespace quorvex
