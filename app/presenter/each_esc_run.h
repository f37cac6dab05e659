// "Write this set to each ESC connected next": hands the set the panel shows
// to the core's EscSequence, words each ESC's result and keeps the count the
// menu entry and the status line show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/presenter/named_sets_commands.h"
#include "app/presenter/prompts.h"
#include "link/clock.h"
#include "panel/control_view.h"
#include "protocol/esc_sequence.h"

namespace quorvex {

class Session;

class EachEscRun {
public:
    // session, clock, view and prompts outlive it; outcome: where the
    // results are said.
    EachEscRun(Session& session, Clock& clock, ControlView& view, Prompts& prompts, OutcomeSink outcome);

    // Turns the run on (with the set shown; false, said why, when there is
    // none) or off; true while it runs.
    bool Turn(bool on);
    bool Running() const { return sequence_.Running(); }
    // Lets the sequence send a write it decided on: after every tick.
    void Pump() { sequence_.Pump(); }
    // What the run did so far, "2 ESCs done, ESC 3 failed"; "" before it started.
    std::string CountText() const;
    // Called whenever the count or the running state changes.
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    const EscSequence& Sequence() const { return sequence_; }

private:
    void Told(const EscResult& result);
    std::string Text(const char* key) const;

    Session& session_;
    ControlView& view_;
    Prompts& prompts_;
    OutcomeSink outcome_;
    EscSequence sequence_;
    std::vector<std::string> escLines_;  // one per ESC the running sequence met
    std::function<void()> changed_;
};

}  // namespace quorvex
