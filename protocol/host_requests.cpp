/*
 * Raises messages, questions and file dialogs at the host and runs the rest of a step once its
 * answer is in. Message, Ask and File fill an entry that Raise puts in open_, and Deliver shows it
 * unless delivery is held. An answer reaches Take, which finishes the entry itself or, while the
 * host's call is still running, leaves that to Deliver. Both remove the entry from open_ before
 * Finish runs its then, which may raise further requests.
 */
#include "protocol/host_requests.h"

#include <algorithm>

namespace quorvex {

CommandResult HostRequests::Message(const std::string& text, MessageIcon icon, Then then, AnswerNeeds needs) {
    events_.MessageShown(text);
    Open open;
    open.kind = Kind::Message;
    open.needs = needs;
    open.then = std::move(then);
    // text is captured by copy because under a hold this runs from DeliverHeld, after the caller's
    // string may be gone.
    return Raise(std::move(open), [this, text, icon](RequestId id) { host_.MessageRequested({id, text, icon}); });
}

CommandResult HostRequests::Ask(Question question, const std::string& text, Then then, AnswerNeeds needs) {
    Open open;
    open.kind = Kind::Question;
    open.question = question;
    open.needs = needs;
    open.then = std::move(then);
    return Raise(std::move(open), [this, question, text](RequestId id) { host_.QuestionAsked({id, question, text}); });
}

CommandResult HostRequests::File(const FileDialogRequest& dialog, Then then, AnswerNeeds needs) {
    Open open;
    open.kind = Kind::File;
    open.needs = needs;
    open.then = std::move(then);
    return Raise(std::move(open), [this, dialog](RequestId id) { host_.FileRequested({id, dialog}); });
}

CommandResult HostRequests::Raise(Open open, std::function<void(RequestId)> show) {
    // A counter that comes round to 0 is stepped once more, to 1, so no request gets the id 0.
    const RequestId id = ++lastId_ == 0 ? ++lastId_ : lastId_;
    open.id = id;
    open.show = std::move(show);
    open_.push_back(std::move(open));
    // The wait starts before the host is told, so an answer given inside the call cannot end it
    // before it began.
    if (open_.size() == 1 && wait_ != nullptr) wait_->WaitForAnswer();
    if (holding_ > 0) return CommandResult::Asked;
    return Deliver(id);
}

CommandResult HostRequests::Deliver(RequestId id) {
    auto at = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
    if (at == open_.end()) return CommandResult::Asked;
    at->delivered = true;
    at->showing = true;
    // The host's call may raise or answer requests and so move or erase entries: show is moved out
    // first, and the entry is looked up again by id afterwards.
    const std::function<void(RequestId)> show = std::move(at->show);
    show(id);
    at = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
    if (at == open_.end()) return CommandResult::Asked;
    at->showing = false;
    if (!at->answeredInside) return CommandResult::Asked;
    Open answered = std::move(*at);
    open_.erase(at);
    return Finish(std::move(answered));
}

void HostRequests::DeliverHeld() {
    // Holds nest: after two HoldDelivery calls the first DeliverHeld only counts 2 down to 1, and
    // the second delivers.
    if (holding_ == 0 || --holding_ > 0) return;
    // The search starts afresh each round, since Deliver can change open_.
    for (;;) {
        const auto next = std::find_if(open_.begin(), open_.end(), [](const Open& o) { return !o.delivered; });
        if (next == open_.end()) return;
        if (next->dropped) {
            // What it was for went before the user could be told: nobody is asked.
            Open gone = std::move(*next);
            open_.erase(next);
            if (open_.empty() && wait_ != nullptr) wait_->AnswerCame();
            continue;
        }
        Deliver(next->id);
    }
}

bool HostRequests::MessageClosed(RequestId id) { return Take(id, Kind::Message, {}); }

bool HostRequests::Answer(RequestId id, bool yes) { return Take(id, Kind::Question, {yes, std::nullopt}); }

bool HostRequests::FileChosen(RequestId id, std::optional<std::string> path) {
    return Take(id, Kind::File, {false, std::move(path)});
}

bool HostRequests::Take(RequestId id, Kind kind, HostAnswer answer) {
    const auto at = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
    if (at == open_.end() || at->kind != kind || at->answeredInside) return false;
    at->answer = std::move(answer);
    if (at->showing) {
        // Raise is still on the stack: it finishes the request when the host returns.
        at->answeredInside = true;
        return true;
    }
    Open answered = std::move(*at);
    open_.erase(at);
    Finish(std::move(answered));
    return true;
}

CommandResult HostRequests::Finish(Open open) {
    // With two requests open, the first answer leaves one and the wait goes on; the second ends
    // it, before then can start a new one.
    if (open_.empty() && wait_ != nullptr) wait_->AnswerCame();
    if (open.kind == Kind::Question) events_.QuestionAnswered(open.question, open.answer.yes);
    if (open.dropped) return CommandResult::NotConnected;
    if (!open.then) return CommandResult::Started;
    return open.then(open.answer);
}

// Entries are only marked, so one already shown stays open, and the exchange waits, until its
// answer comes.
void HostRequests::LinkLost() {
    for (Open& open : open_)
        if (open.needs == AnswerNeeds::Link) open.dropped = true;
}

std::vector<RequestId> HostRequests::OpenIds() const {
    std::vector<RequestId> ids;
    for (const Open& open : open_) ids.push_back(open.id);
    return ids;
}

}  // namespace quorvex
