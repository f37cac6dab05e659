// One parameter set written to ESC after ESC on the same link box: each ESC
// that answers after the previous one went silent long enough to count as
// gone, or that a shorter silence shows to hold another set, is read,
// compared with the set and, when it is of the set's kind and holds other
// bytes, written and checked.  A read-back left unanswered is given up, so
// the next ESC's reply is never taken for it.  The window and the command line
// drive the same sequence; it learns everything from the session's events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/param_set.h"
#include "link/clock.h"
#include "protocol/outcomes.h"
#include "protocol/session.h"
#include "protocol/session_events.h"

namespace quorvex {

enum class EscOutcome {
    Written,     // written, and the read-back holds every byte sent
    AlreadySet,  // it held the set's bytes already; nothing was sent
    OtherKind,   // of another kind than the set; left untouched
    Unfit,       // the set cannot go to this ESC (reason: a value out of its range); nothing was sent
    Refused,     // the session refused the write (reason); nothing was sent
    NotStored,   // the read-back differs from the bytes sent
    Silent,      // the ESC fell silent before its read-back came
    LinkLost,    // the link box went before the read-back came
};

// Whether outcome leaves the sequence in good order: the ESC holds the set,
// or is of another kind and was meant to be left alone.
inline bool EscOutcomeOk(EscOutcome outcome) {
    return outcome == EscOutcome::Written || outcome == EscOutcome::AlreadySet ||
           outcome == EscOutcome::OtherKind;
}

struct EscResult {
    int number = 0;          // 1 for the first ESC the sequence met
    std::uint8_t kind = 0;   // the ESC's kind
    EscOutcome outcome = EscOutcome::Refused;
    std::string reason;      // Unfit and Refused: why, one sentence
    ParamSet read;           // what the ESC held when it was read
    WriteCheck check;        // Written and NotStored: the bytes sent and read back
};

class EscSequence final : private SessionEvents {
public:
    // Decides what goes to an ESC of the set's kind that holds read: true
    // with the set to send, false with a one-sentence reason.
    using Plan = std::function<bool(const ParamSet& read, ParamSet& toSend, std::string& reason)>;
    using Listener = std::function<void(const EscResult&)>;
    // An ESC answered after a silence too short to count as gone, or once a
    // link box pulled out is back, with the kind, version and set of ESC
    // number (0: the one connected at the start): it cannot be told from
    // that ESC, so it is not counted.
    using SameEscListener = std::function<void(int number)>;

    enum class Phase {
        Off,
        AwaitEsc,   // the next ESC that is read is the next of the sequence
        WriteDue,   // decided to write; Pump sends it
        Answering,  // the write waits on the user's answer to the session's question
        Writing,    // the write is out, its read-back awaited
        AwaitGone,  // done with this ESC; waits until it is gone or another answers
    };

    // Follows session's events from now on; session and clock outlive it.
    EscSequence(Session& session, Clock& clock);
    ~EscSequence() override;
    EscSequence(const EscSequence&) = delete;
    EscSequence& operator=(const EscSequence&) = delete;

    // Starts over for sets of kind.  withConnected: the ESC connected now
    // (once its parameters are read) is the first; otherwise the first is
    // the one that answers after it is gone.
    void Start(std::uint8_t kind, Plan plan, bool withConnected);
    // Ends the sequence; a write already out still has its read-back, which
    // is no longer counted.
    void Stop();
    // Sends a write the last read decided on, and gives up a read-back whose
    // ESC fell silent (Silent; the session polls for the next ESC).  Call it
    // after every tick of the session: a write is never started inside the
    // session's own events.
    void Pump();
    // Called with each ESC's result as it is known.
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    void SetSameEscListener(SameEscListener listener) { sameEscListener_ = std::move(listener); }

    Phase CurrentPhase() const { return phase_; }
    bool Running() const { return phase_ != Phase::Off; }
    std::uint8_t Kind() const { return kind_; }
    const std::vector<EscResult>& Results() const { return results_; }
    // ESCs that hold the set now: written and checked, or already set.
    int DoneCount() const;
    // The first ESC whose outcome was not in good order, or nullptr.
    const EscResult* FirstFailure() const;

private:
    void ConnectionChanged(bool linkReady, bool escConnected) override;
    void ParamReplyRead(const ParamReply& read) override;
    void WriteChecked(const WriteCheck& check) override;
    void ParamSetSent(const ParamSet& set) override;
    void CommandRefused(CommandResult reason) override;
    // An ESC was read: the next of the sequence, unless it holds what the
    // ESC before the box was pulled out was left holding.
    void Meet(const ParamSet& read);
    // Whether read shows the kind, version and set last was left holding.
    static bool Holds(const EscResult& last, const ParamSet& read);
    // The write was refused for result: the ESC's outcome is Refused.
    void Refused(CommandResult result);
    // Records the current ESC's result, moves on to next, tells the listener.
    void Finish(EscOutcome outcome, std::string reason = {}, WriteCheck check = {},
                Phase next = Phase::AwaitGone);

    Session& session_;
    Clock& clock_;
    Phase phase_ = Phase::Off;
    std::uint8_t kind_ = 0;
    Plan plan_;
    Listener listener_;
    SameEscListener sameEscListener_;
    std::vector<EscResult> results_;
    EscResult current_;
    std::optional<EscResult> twinOf_;  // the ESC done before the box was pulled out
    ParamSet toSend_;
    std::uint32_t writeStartMs_ = 0;
};

}  // namespace quorvex
