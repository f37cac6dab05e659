/*
 * Records what the core shows or asks and answers at once from what the command queued or set
 * beforehand, so that no call waits for the user.
 */
#include "cli/console_host.h"

namespace quorvex::cli {

void ConsoleHost::ShowMessage(const std::string& text, MessageIcon /*icon*/) {
    messages_.push_back(text);
    if (quiet_) return;
    // A box may hold several lines; the console shows one line per message.
    std::string line = text;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    err_ << "quorvex-cli: " << line << '\n';
}

std::optional<std::string> ConsoleHost::AskFilePath(const FileDialogRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) return std::nullopt;
    std::string path = answers_.front();
    answers_.pop_front();
    return path;
}

bool ConsoleHost::AskYesNo(Question question, const std::string& text) {
    lastQuestion_ = text;
    const auto answer = answersByQuestion_.find(question);
    return answer != answersByQuestion_.end() && answer->second;
}

std::vector<std::string> ConsoleHost::MessagesSince(std::size_t mark) const {
    // With a mark taken from Messages().size() before a step, this returns what that step
    // reported: mark 2 of 5 messages gives the last three.
    if (mark >= messages_.size()) return {};
    return {messages_.begin() + static_cast<std::ptrdiff_t>(mark), messages_.end()};
}

}  // namespace quorvex::cli
