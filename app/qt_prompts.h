// The presenter's Prompts with Qt's modal dialogs: a name, an entry of a
// list, a yes or no (through the host's AskNow, No the default), a message
// (TellNow), a file to save to.  Tests queue the next answers instead.
#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/presenter/prompts.h"

class QWidget;

namespace quorvex::app {

class QtDialogHost;

class QtPrompts final : public Prompts {
public:
    // window: parent of the dialogs, whose title they carry; both outlive it.
    QtPrompts(QWidget* window, QtDialogHost& host) : window_(window), host_(host) {}

    std::optional<std::string> AskName(const std::string& prompt) override;
    std::optional<std::string> ChooseOne(const std::string& prompt, const std::vector<std::string>& choices) override;
    bool AskYesNo(Question question, const std::string& text) override;
    void Tell(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) override;

    // --- Test seam: the next name, list or yes/no prompts answer at once
    // (nullopt: cancelled, or No; any text is a yes).
    void QueueAnswer(const std::optional<QString>& answer) { answers_.push_back(answer); }

private:
    // The next queued answer, when there is one.
    bool TakeAnswer(std::optional<QString>& answer);

    QWidget* window_;
    QtDialogHost& host_;
    std::deque<std::optional<QString>> answers_;
};

}  // namespace quorvex::app
