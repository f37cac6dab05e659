// What the parts of a session share: the link, the clock, the timers, the
// window around the core (its controls and its dialogs) and the observer told
// what happens.  The Session owns one and lends it to each part by reference.
// Each command builds its own frames; nothing rides from one to the next.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/frames.h"
#include "link/clock.h"
#include "link/link.h"
#include "params/control_view.h"
#include "params/gearing.h"
#include "protocol/host.h"
#include "protocol/outcomes.h"
#include "protocol/session_events.h"
#include "protocol/timers.h"

namespace quorvex {

// Whoever drives the exchange holds it while a modal dialog is up.
class DialogPause {
public:
    virtual ~DialogPause() = default;
    virtual void DialogOpens() = 0;
    virtual void DialogCloses() = 0;
};

struct SessionContext {
    SessionContext(Link& l, Clock& c, TimerService& t, DialogHost& h, ControlView& v)
        : link(l), clock(c), timers(t), host(h), view(v) {}
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;

    Link& link;
    Clock& clock;
    TimerService& timers;
    DialogHost& host;
    ControlView& view;
    GearingCalculator gearing;
    int recordedBottom = 0;  // window bottom edge recorded by the first layout pass

    // Sends frame with its length through the link.
    bool Send(const FrameBuffer& frame);
    void SendCommand(std::uint8_t code);
    void SendCommand(const std::array<std::uint8_t, 2>& code);
    // The host's message box, question and file dialog, the first two told to
    // the events as well; the exchange is held while each is up.
    void ShowMessage(const std::string& text, MessageIcon icon);
    bool Ask(Question question, const std::string& text);
    std::optional<std::string> AskFilePath(const FileDialogRequest& request);
    // Tells the events why a command sent nothing, and returns the reason.
    CommandResult Refuse(CommandResult reason);

    SessionEvents& Events() { return *events_; }
    // nullptr: nowhere.
    void SetEvents(SessionEvents* events) { events_ = events != nullptr ? events : &noEvents_; }
    // Who holds the exchange during dialogs (nullptr: nobody).
    void SetDialogPause(DialogPause* pause) { pause_ = pause; }

private:
    SessionEvents noEvents_;
    SessionEvents* events_ = &noEvents_;
    DialogPause* pause_ = nullptr;
};

}  // namespace quorvex
