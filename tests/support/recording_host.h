// A DialogHost for tests: records every message box and question (text,
// icon, and whether TIMER_EXCHANGE was running while it was up), counts lamp
// repaints and answers file dialogs and questions as set, like a user would:
// at once, inside the request, or (holdAnswers) not until the test answers
// through the Session, as a person at a window does.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/host.h"
#include "protocol/timers.h"

namespace quorvex::test {

struct RecordedMessage {
    std::string text;
    MessageIcon icon = MessageIcon::None;
    bool exchangeTimerRunning = false;  // TIMER_EXCHANGE state while the box was shown
};

class RecordingHost final : public DialogHost {
public:
    // timers: consulted while a message is shown; may be null.
    explicit RecordingHost(const TimerService* timers = nullptr) : timers_(timers) {}

    void MessageRequested(const MessageRequest& request) override;
    void RepaintLamps() override { ++repaints; }
    // Pops the next queued answer; cancels (nullopt) when none is queued.
    void FileRequested(const FileRequest& request) override;
    // Records the question; the answer set for it, else No.
    void QuestionAsked(const QuestionRequest& request) override;

    // While set, requests are recorded and left open (their ids in openIds,
    // oldest first) for the test to answer.
    bool holdAnswers = false;
    std::vector<RequestId> openIds;
    // Asked on each request, when set: whether an engine step is on the
    // stack.  Requests that came while one was are counted.
    std::function<bool()> insideStep;
    int requestsInsideStep = 0;

    // The next file dialog returns path (answers are used in order).
    void SetNextFileName(const std::string& path) { answers_.push_back(path); }
    // The next file dialog is cancelled.
    void SetNextFileCancel() { answers_.push_back(std::nullopt); }

    // Every question from now on of this kind is answered so.
    void SetAnswer(Question question, bool yes) { (question == Question::RestoreSettings ? restoreAnswer_ : withoutBackupAnswer_) = yes; }

    struct RecordedQuestion {
        Question question;
        std::string text;
        bool exchangeTimerRunning = false;
        RequestId id = 0;
    };
    std::vector<RecordedQuestion> questions;
    std::vector<RecordedMessage> messages;
    std::vector<FileDialogRequest> fileRequests;
    int repaints = 0;
    // Runs while a message box is "open" (before it is closed).
    std::function<void(const RecordedMessage&)> onMessage;

private:
    void NoteStep();

    const TimerService* timers_;
    std::deque<std::optional<std::string>> answers_;
    bool restoreAnswer_ = false;
    bool withoutBackupAnswer_ = false;
};

}  // namespace quorvex::test
