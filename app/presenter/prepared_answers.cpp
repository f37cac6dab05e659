/*
 * Stands in for the user with queued answers, and records each box first, whether or not an answer
 * is ready. Queued answers are used in order before answer-all applies; false tells the caller
 * that nothing was prepared.
 */
#include "app/presenter/prepared_answers.h"

#include <utility>

namespace quorvex {

bool PreparedAnswers::MessagePrepared(const std::string& text, const std::string& title, MessageIcon icon) {
    messages_.push_back({text, title, icon});
    if (pendingMessageAnswers_ == 0 && !answerAll_) return false;
    // Under answer-all alone the count is already zero and must not go negative.
    if (pendingMessageAnswers_ > 0) --pendingMessageAnswers_;
    return true;
}

bool PreparedAnswers::QuestionPrepared(const std::string& text, const std::string& title, bool& yes) {
    messages_.push_back({text, title, MessageIcon::None});
    if (!pendingAnswers_.empty()) {
        yes = pendingAnswers_.front();
        pendingAnswers_.pop_front();
        return true;
    }
    // Set even when false is returned, so no stale answer remains.
    yes = false;
    return answerAll_;
}

bool PreparedAnswers::FilePrepared(const FileDialogRequest& request, std::optional<std::string>& path) {
    fileRequests_.push_back(request);
    if (!pendingFiles_.empty()) {
        path = std::move(pendingFiles_.front());
        pendingFiles_.pop_front();
        return true;
    }
    path.reset();
    return answerAll_;
}

}  // namespace quorvex
