/*
 * Sends frames and short commands over the link, and passes what happens in the session on to its
 * observers. A part raises an event on Events(), which is fanOut_; the override there hands it to
 * Each, which calls the subscribers in order and then main, all before the raiser goes on.
 * Subscribe and Unsubscribe edit the list that Each copies at the start of a round.
 */
#include "protocol/session_context.h"

#include <algorithm>

namespace quorvex {

bool SessionContext::Send(const FrameBuffer& frame) {
    if (frame.length <= 0) return true;  // nothing to send
    // Capped at the buffer's size, so Write is never told to read past bytes: with a 64-byte
    // buffer a length of 70 sends 64 and a length of 20 sends 20. Zero and negative lengths must
    // be gone by here, as -1 would turn into 4294967295 in the cast.
    const auto length = static_cast<std::uint32_t>(
        frame.length > static_cast<std::int32_t>(frame.bytes.size())
            ? static_cast<std::int32_t>(frame.bytes.size())
            : frame.length);
    return link.Write(frame.bytes.data(), length);
}

// Send's result is dropped, so a caller that must know whether the transfer worked builds its own
// frame and calls Send.
void SessionContext::SendCommand(std::uint8_t code) {
    FrameBuffer frame;
    frame.SetCommand(code);
    Send(frame);
}

void SessionContext::SendCommand(const std::array<std::uint8_t, 2>& code) {
    FrameBuffer frame;
    frame.SetCommand(code);
    Send(frame);
}

// Keeps the address without owning it: an observer has to leave before it is destroyed.
// Subscribing twice keeps the first place in the order and adds no second call.
void SessionContext::Subscribe(SessionEvents& events) {
    auto& list = fanOut_.subscribers;
    if (std::find(list.begin(), list.end(), &events) == list.end()) list.push_back(&events);
}

// An unknown address changes nothing. An observer that leaves during an event may still get that
// one, since the round runs on its copy, so it must outlive the round.
void SessionContext::Unsubscribe(SessionEvents& events) {
    auto& list = fanOut_.subscribers;
    list.erase(std::remove(list.begin(), list.end(), &events), list.end());
}

CommandResult SessionContext::Refuse(CommandResult reason) {
    Events().CommandRefused(reason);
    return reason;
}

// A new event in SessionEvents needs an override like this one: the base's empty body would
// otherwise swallow it, and the compiler would not complain.
void SessionContext::FanOut::LinkSituationChanged(const LinkReport& report) {
    Each([&](SessionEvents& e) { e.LinkSituationChanged(report); });
}

void SessionContext::FanOut::ConnectionChanged(bool linkReady, bool escConnected) {
    Each([&](SessionEvents& e) { e.ConnectionChanged(linkReady, escConnected); });
}

void SessionContext::FanOut::ParamReplyRead(const ParamReply& reply) {
    Each([&](SessionEvents& e) { e.ParamReplyRead(reply); });
}

void SessionContext::FanOut::WriteChecked(const WriteCheck& check) {
    Each([&](SessionEvents& e) { e.WriteChecked(check); });
}

void SessionContext::FanOut::UpdateProgress(int percent) {
    Each([&](SessionEvents& e) { e.UpdateProgress(percent); });
}

void SessionContext::FanOut::UpdateFinished(UpdateOutcome outcome) {
    Each([&](SessionEvents& e) { e.UpdateFinished(outcome); });
}

void SessionContext::FanOut::CommandRefused(CommandResult reason) {
    Each([&](SessionEvents& e) { e.CommandRefused(reason); });
}

void SessionContext::FanOut::MessageShown(const std::string& text) {
    Each([&](SessionEvents& e) { e.MessageShown(text); });
}

void SessionContext::FanOut::QuestionAnswered(Question question, bool yes) {
    Each([&](SessionEvents& e) { e.QuestionAnswered(question, yes); });
}

void SessionContext::FanOut::StatusChanged(const std::string& text) {
    Each([&](SessionEvents& e) { e.StatusChanged(text); });
}

void SessionContext::FanOut::LinkVersionRead(const std::string& text) {
    Each([&](SessionEvents& e) { e.LinkVersionRead(text); });
}

void SessionContext::FanOut::EscVersionRead(const std::string& text) {
    Each([&](SessionEvents& e) { e.EscVersionRead(text); });
}

void SessionContext::FanOut::LanguageChanged(std::uint8_t langFlag, const PanelShape& shape) {
    Each([&](SessionEvents& e) { e.LanguageChanged(langFlag, shape); });
}

void SessionContext::FanOut::GearingReset(std::int32_t max) {
    Each([&](SessionEvents& e) { e.GearingReset(max); });
}

void SessionContext::FanOut::ParamPanelEnabled(bool enabled) {
    Each([&](SessionEvents& e) { e.ParamPanelEnabled(enabled); });
}

void SessionContext::FanOut::ParamListsEmptied(std::uint8_t kind) {
    Each([&](SessionEvents& e) { e.ParamListsEmptied(kind); });
}

void SessionContext::FanOut::ParamSetSent(const ParamSet& set) {
    Each([&](SessionEvents& e) { e.ParamSetSent(set); });
}

void SessionContext::FanOut::ParamFileImported(const ParamFile& file, const PanelShape& shape) {
    Each([&](SessionEvents& e) { e.ParamFileImported(file, shape); });
}

void SessionContext::FanOut::ParamFileSaved(const std::string& path) {
    Each([&](SessionEvents& e) { e.ParamFileSaved(path); });
}

void SessionContext::FanOut::ParamFileLoaded(const std::string& path) {
    Each([&](SessionEvents& e) { e.ParamFileLoaded(path); });
}

void SessionContext::FanOut::ProgressShown(std::int32_t sent, std::int32_t total) {
    Each([&](SessionEvents& e) { e.ProgressShown(sent, total); });
}

void SessionContext::FanOut::ProgressHidden() {
    Each([&](SessionEvents& e) { e.ProgressHidden(); });
}

}  // namespace quorvex
