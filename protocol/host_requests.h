// The requests the core has raised at the host and not yet had answered.
// A step that needs the user asks here with what it does with the answer,
// and returns; the answer call runs that rest of the step.  While any
// request is open the exchange waits (AnswerWait), as it would for a modal box.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/host.h"
#include "protocol/outcomes.h"
#include "protocol/session_events.h"

namespace quorvex {

// Whoever drives the exchange: it stands still from the first open request
// until the last is answered.
class AnswerWait {
public:
    virtual ~AnswerWait() = default;
    virtual void WaitForAnswer() = 0;
    virtual void AnswerCame() = 0;
};

// What the user gave: Yes or No, or the chosen path (nullopt: cancelled).
struct HostAnswer {
    bool yes = false;
    std::optional<std::string> path;
};

// What an answer still needs from the session before it may act.
enum class AnswerNeeds : std::uint8_t {
    Nothing,  // its step runs whatever happened meanwhile (it checks as a command does)
    Link,     // the step goes on the link box that was open when asked: dropped when it went
};

class HostRequests {
public:
    // The rest of the step; its result is the command's when the host
    // answered inside the request.
    using Then = std::function<CommandResult(const HostAnswer&)>;

    HostRequests(DialogHost& host, SessionEvents& events) : host_(host), events_(events) {}

    void SetWait(AnswerWait* wait) { wait_ = wait; }

    // Between the two, requests are raised but reach the host only at
    // DeliverHeld, once the engine step that raised them has returned.
    void HoldDelivery() { ++holding_; }
    void DeliverHeld();
    // True while requests are held back.
    bool Holding() const { return holding_ > 0; }

    // Each raises its request at the host.  When the host answered inside
    // the call, then has run and its result is returned; otherwise (or
    // while delivery is held) Asked, and then runs when the answer comes.
    CommandResult Message(const std::string& text, MessageIcon icon, Then then = {},
                          AnswerNeeds needs = AnswerNeeds::Nothing);
    CommandResult Ask(Question question, const std::string& text, Then then,
                      AnswerNeeds needs = AnswerNeeds::Nothing);
    CommandResult File(const FileDialogRequest& dialog, Then then, AnswerNeeds needs = AnswerNeeds::Nothing);

    // The host's answers (see HostAnswers).
    bool MessageClosed(RequestId id);
    bool Answer(RequestId id, bool yes);
    bool FileChosen(RequestId id, std::optional<std::string> path);

    // The link box went: the open requests that need it will act on nothing.
    void LinkLost();
    // Every open request is forgotten: its answer will change nothing.
    void Forget() { open_.clear(); }
    bool AnyOpen() const { return !open_.empty(); }
    // The ids open now, oldest first.
    std::vector<RequestId> OpenIds() const;

private:
    enum class Kind : std::uint8_t { Message, Question, File };
    struct Open {
        RequestId id = 0;
        Kind kind = Kind::Message;
        Question question = Question::UpdateWithoutBackup;
        AnswerNeeds needs = AnswerNeeds::Nothing;
        bool dropped = false;        // its step lost what it needed
        bool delivered = false;      // the host was told
        bool showing = false;        // the host's request call has not returned yet
        bool answeredInside = false; // the host answered before it did
        HostAnswer answer;
        Then then;
        std::function<void(RequestId)> show;  // tells the host
    };

    CommandResult Raise(Open open, std::function<void(RequestId)> show);
    // Tells the host of the request id; the answer given inside is finished here.
    CommandResult Deliver(RequestId id);
    bool Take(RequestId id, Kind kind, HostAnswer answer);
    CommandResult Finish(Open open);

    DialogHost& host_;
    SessionEvents& events_;
    AnswerWait* wait_ = nullptr;
    int holding_ = 0;
    std::vector<Open> open_;
    RequestId lastId_ = 0;
};

}  // namespace quorvex
