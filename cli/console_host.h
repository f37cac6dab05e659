// The command line's DialogHost: message boxes become lines on standard
// error (and are recorded, so that a command can tell what the core
// reported), file dialogs and questions are answered from the command's own
// arguments.  Every request is answered at once, inside the request.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "protocol/host.h"

namespace quorvex::cli {

class ConsoleHost final : public DialogHost {
public:
    explicit ConsoleHost(std::ostream& err) : err_(err) {}

    // Prints "quorvex-cli: <text>" on one line to the error stream, records
    // the text and closes the message.
    void MessageRequested(const MessageRequest& request) override;
    void RepaintLamps() override {}
    // The next queued answer (consumed), or nullopt (a cancelled dialog)
    // when none is queued.  Every request is recorded.
    void FileRequested(const FileRequest& request) override;
    // Answered by the command's own options (SetAnswer), else No.
    void QuestionAsked(const QuestionRequest& request) override;
    void SetAnswer(Question question, bool yes) { answersByQuestion_[question] = yes; }
    // The text of the last question asked, "" before any.
    const std::string& LastQuestionText() const { return lastQuestion_; }

    // Queues the path that the next file dialog answers with.
    void QueueFilePath(const std::string& path) { answers_.push_back(path); }
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::vector<FileDialogRequest>& FileRequests() const { return requests_; }
    // Messages shown since the count was mark.
    std::vector<std::string> MessagesSince(std::size_t mark) const;
    // While quiet, messages are recorded but not printed (the command then
    // explains the failure in its own words).
    void SetQuiet(bool quiet) { quiet_ = quiet; }

private:
    std::ostream& err_;
    std::deque<std::string> answers_;
    std::vector<std::string> messages_;
    std::vector<FileDialogRequest> requests_;
    std::map<Question, bool> answersByQuestion_;
    bool quiet_ = false;
    std::string lastQuestion_;
};

}  // namespace quorvex::cli
