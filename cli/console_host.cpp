/*
 * Answers each dialog request within the call that makes it: the request is recorded, then a reply
 * goes through Answers(), taken for files from a queue in order and for questions from a map, so
 * both must be filled beforehand.
 */
#include "cli/console_host.h"

namespace quorvex::cli {

void ConsoleHost::MessageRequested(const MessageRequest& request) {
    messages_.push_back(request.text);
    if (!quiet_) {
        // A box may hold several lines; the console shows one line per message.
        std::string line = request.text;
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        err_ << "quorvex-cli: " << line << '\n';
    }
    if (Answers() != nullptr) Answers()->MessageClosed(request.id);
}

void ConsoleHost::FileRequested(const FileRequest& request) {
    requests_.push_back(request.dialog);
    std::optional<std::string> path;
    if (!answers_.empty()) {
        path = answers_.front();
        answers_.pop_front();
    }
    if (Answers() != nullptr) Answers()->FileChosen(request.id, std::move(path));
}

void ConsoleHost::QuestionAsked(const QuestionRequest& request) {
    lastQuestion_ = request.text;
    // A question with no entry counts as No; find keeps the lookup from adding one.
    const auto answer = answersByQuestion_.find(request.question);
    const bool yes = answer != answersByQuestion_.end() && answer->second;
    if (Answers() != nullptr) Answers()->Answer(request.id, yes);
}

std::vector<std::string> ConsoleHost::MessagesSince(std::size_t mark) const {
    // A mark at or past the end gives an empty list; with 3 messages, mark 1 gives the last two.
    if (mark >= messages_.size()) return {};
    return {messages_.begin() + static_cast<std::ptrdiff_t>(mark), messages_.end()};
}

}  // namespace quorvex::cli
