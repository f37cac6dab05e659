// Prompts answered from a script, each prompt recorded: the presenter's
// commands run in tests as a person would answer them.  A prompt with no
// answer queued is cancelled (a name, a list), answered No, or cancelled (a
// file).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/presenter/prompts.h"

namespace quorvex::test {

class ScriptedPrompts final : public Prompts {
public:
    struct Asked {
        std::string kind;  // "name", "choose", "yesno", "tell", "save"
        std::string text;
        std::vector<std::string> choices;
        Question question = Question::UpdateWithoutBackup;
        MessageIcon icon = MessageIcon::None;
        FileDialogRequest file;
    };

    void QueueName(std::optional<std::string> name) { names_.push_back(std::move(name)); }
    void QueueChoice(std::optional<std::string> entry) { choices_.push_back(std::move(entry)); }
    void QueueYes(bool yes) { yeses_.push_back(yes); }
    void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }

    std::optional<std::string> AskName(const std::string& prompt) override {
        asked.push_back({"name", prompt, {}, {}, {}, {}});
        return Pop(names_);
    }
    std::optional<std::string> ChooseOne(const std::string& prompt, const std::vector<std::string>& choices) override {
        asked.push_back({"choose", prompt, choices, {}, {}, {}});
        return Pop(choices_);
    }
    bool AskYesNo(Question question, const std::string& text) override {
        asked.push_back({"yesno", text, {}, question, {}, {}});
        if (yeses_.empty()) return false;
        const bool yes = yeses_.front();
        yeses_.pop_front();
        return yes;
    }
    void Tell(const std::string& text, MessageIcon icon) override { asked.push_back({"tell", text, {}, {}, icon, {}}); }
    std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override {
        asked.push_back({"save", request.title, {}, {}, {}, request});
        return Pop(files_);
    }

    // The kinds of the prompts so far, in order, as "name yesno tell".
    std::string Kinds() const {
        std::string kinds;
        for (const Asked& a : asked) kinds += (kinds.empty() ? "" : " ") + a.kind;
        return kinds;
    }
    const Asked* Last(const std::string& kind) const {
        for (auto it = asked.rbegin(); it != asked.rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

    std::vector<Asked> asked;

private:
    static std::optional<std::string> Pop(std::deque<std::optional<std::string>>& queue) {
        if (queue.empty()) return std::nullopt;
        std::optional<std::string> next = std::move(queue.front());
        queue.pop_front();
        return next;
    }

    std::deque<std::optional<std::string>> names_, choices_, files_;
    std::deque<bool> yeses_;
};

}  // namespace quorvex::test
