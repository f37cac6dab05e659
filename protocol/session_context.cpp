#include "protocol/session_context.h"

namespace quorvex {

namespace {

// Holds the exchange for the life of a dialog.
class Held {
public:
    explicit Held(DialogPause* pause) : pause_(pause) {
        if (pause_ != nullptr) pause_->DialogOpens();
    }
    ~Held() {
        if (pause_ != nullptr) pause_->DialogCloses();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    DialogPause* pause_;
};

}  // namespace

bool SessionContext::Send(const FrameBuffer& frame) {
    if (frame.length <= 0) return true;  // nothing to send
    const auto length = static_cast<std::uint32_t>(
        frame.length > static_cast<std::int32_t>(frame.bytes.size())
            ? static_cast<std::int32_t>(frame.bytes.size())
            : frame.length);
    return link.Write(frame.bytes.data(), length);
}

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

void SessionContext::ShowMessage(const std::string& text, MessageIcon icon) {
    events_->MessageShown(text);
    const Held held(pause_);
    host.ShowMessage(text, icon);
}

bool SessionContext::Ask(Question question, const std::string& text) {
    bool yes = false;
    {
        const Held held(pause_);
        yes = host.AskYesNo(question, text);
    }
    events_->QuestionAnswered(question, yes);
    return yes;
}

std::optional<std::string> SessionContext::AskFilePath(const FileDialogRequest& request) {
    const Held held(pause_);
    return host.AskFilePath(request);
}

CommandResult SessionContext::Refuse(CommandResult reason) {
    events_->CommandRefused(reason);
    return reason;
}

}  // namespace quorvex
