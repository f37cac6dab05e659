#include "support/recording_host.h"

namespace quorvex::test {

void RecordingHost::ShowMessage(const std::string& text, MessageIcon icon) {
    RecordedMessage message{text, icon,
                            timers_ != nullptr && timers_->IsRunning(TIMER_EXCHANGE)};
    messages.push_back(message);
    if (onMessage) onMessage(message);
}

std::optional<std::string> RecordingHost::AskFilePath(const FileDialogRequest& request) {
    if (choice_) {
        std::optional<std::string> chosen;
        chosen.swap(choice_);
        return chosen;
    }
    fileRequests.push_back(request);
    if (answers_.empty()) return std::nullopt;
    std::optional<std::string> answer = answers_.front();
    answers_.pop_front();
    return answer;
}

bool RecordingHost::AskYesNo(Question question, const std::string& text) {
    questions.push_back({question, text, timers_ != nullptr && timers_->IsRunning(TIMER_EXCHANGE)});
    return question == Question::RestoreSettings ? restoreAnswer_ : withoutBackupAnswer_;
}

}  // namespace quorvex::test
