// What the parts of a session share: the link with the frame buffer that goes
// out on it, the clock, the timers, the window around the core (its controls
// and its dialogs) and the observer told what happens.  The Session owns one
// and lends it to each part by reference.
#pragma once

#include <cstdint>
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
    FrameBuffer frame;
    GearingCalculator gearing;
    int recordedBottom = 0;  // window bottom edge recorded by the first layout pass

    // Sends the frame buffer with its length through the link.
    bool SendFrame();
    void SendCommand(std::uint8_t code);
    // The host's message box and question, told to the events as well.
    void ShowMessage(const std::string& text, MessageIcon icon);
    bool Ask(Question question, const std::string& text);
    // Tells the events why a command sent nothing, and returns the reason.
    CommandResult Refuse(CommandResult reason);

    SessionEvents& Events() { return *events_; }
    // nullptr: nowhere.
    void SetEvents(SessionEvents* events) { events_ = events != nullptr ? events : &noEvents_; }

private:
    SessionEvents noEvents_;
    SessionEvents* events_ = &noEvents_;
};

}  // namespace quorvex
