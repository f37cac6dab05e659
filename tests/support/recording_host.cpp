/*
 * All three request handlers take one path: count a request that came inside a step, record it,
 * then either park its id in openIds or answer through Answers() before returning. The record
 * comes first, so a request raised while the answer is being handled is logged after it.
 */
#include "support/recording_host.h"

namespace quorvex::test {

void RecordingHost::NoteStep() {
    if (insideStep && insideStep()) ++requestsInsideStep;
}

void RecordingHost::MessageRequested(const MessageRequest& request) {
    NoteStep();
    RecordedMessage message{request.text, request.icon,
                            timers_ != nullptr && timers_->IsRunning(TIMER_EXCHANGE)};
    messages.push_back(message);
    if (onMessage) onMessage(message);
    if (holdAnswers) {
        openIds.push_back(request.id);
        return;
    }
    if (Answers() != nullptr) Answers()->MessageClosed(request.id);
}

void RecordingHost::FileRequested(const FileRequest& request) {
    NoteStep();
    fileRequests.push_back(request.dialog);
    if (holdAnswers) {
        openIds.push_back(request.id);
        return;
    }
    // The answer leaves the queue before FileChosen runs, so a dialog opened from inside that call
    // takes the next one.
    std::optional<std::string> answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    if (Answers() != nullptr) Answers()->FileChosen(request.id, std::move(answer));
}

void RecordingHost::QuestionAsked(const QuestionRequest& request) {
    NoteStep();
    questions.push_back({request.question, request.text,
                         timers_ != nullptr && timers_->IsRunning(TIMER_EXCHANGE), request.id});
    if (holdAnswers) {
        openIds.push_back(request.id);
        return;
    }
    const bool yes = request.question == Question::RestoreSettings ? restoreAnswer_ : withoutBackupAnswer_;
    if (Answers() != nullptr) Answers()->Answer(request.id, yes);
}

}  // namespace quorvex::test
