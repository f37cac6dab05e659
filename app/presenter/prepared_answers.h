// The test seam both windows' dialog hosts share: answers prepared for the
// boxes a test would otherwise have to click, and a record of every box.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "protocol/host.h"

namespace quorvex {

class PreparedAnswers {
public:
    // The next message boxes close at once (they are recorded), the next
    // file dialogs answer with the given path or nullopt (cancel), the next
    // questions answer yes or no.
    void SetNextMessageAnswered(int count = 1) { pendingMessageAnswers_ += count; }
    void SetNextFileName(std::optional<std::string> path) { pendingFiles_.push_back(std::move(path)); }
    void SetNextAnswer(bool yes) { pendingAnswers_.push_back(yes); }
    // Every box without a prepared answer is recorded and not shown (file
    // dialogs: cancelled, questions: No).
    void SetAnswerAll(bool on) { answerAll_ = on; }
    struct ShownMessage {
        std::string text;
        std::string title;
        MessageIcon icon;
    };
    const std::vector<ShownMessage>& Messages() const { return messages_; }
    const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }

protected:
    ~PreparedAnswers() = default;
    bool AnswersAll() const { return answerAll_; }
    // Records the box; true when a prepared answer (or answer-all) stands
    // for the user, yes or path then holding it.
    bool MessagePrepared(const std::string& text, const std::string& title, MessageIcon icon);
    bool QuestionPrepared(const std::string& text, const std::string& title, bool& yes);
    bool FilePrepared(const FileDialogRequest& request, std::optional<std::string>& path);

private:
    int pendingMessageAnswers_ = 0;
    bool answerAll_ = false;
    std::deque<std::optional<std::string>> pendingFiles_;
    std::deque<bool> pendingAnswers_;
    std::vector<ShownMessage> messages_;
    std::vector<FileDialogRequest> fileRequests_;
};

}  // namespace quorvex
