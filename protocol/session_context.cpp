#include "protocol/session_context.h"

namespace quorvex {

bool SessionContext::SendFrame() {
    if (frame.length <= 0) return true;  // nothing to send
    const auto length = static_cast<std::uint32_t>(
        frame.length > static_cast<std::int32_t>(frame.bytes.size())
            ? static_cast<std::int32_t>(frame.bytes.size())
            : frame.length);
    return link.Write(frame.bytes.data(), length);
}

void SessionContext::SendCommand(std::uint8_t code) {
    frame.SetCommand(code);
    SendFrame();
}

void SessionContext::ShowMessage(const std::string& text, MessageIcon icon) {
    events_->MessageShown(text);
    host.ShowMessage(text, icon);
}

bool SessionContext::Ask(Question question, const std::string& text) {
    const bool yes = host.AskYesNo(question, text);
    events_->QuestionAnswered(question, yes);
    return yes;
}

CommandResult SessionContext::Refuse(CommandResult reason) {
    events_->CommandRefused(reason);
    return reason;
}

}  // namespace quorvex
