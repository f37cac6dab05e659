// Message boxes, file dialogs and the lamps' repaint for the core, over Qt.
// The core's requests open their dialog and return; the dialog answers the
// Session when it closes, so the window goes on (timers, notices, lamps)
// while it is up.  The window's own questions (AskNow, TellNow) are modal
// and answered on return; they run from the user's commands, never inside
// an engine step.  Tests pre-answer the next boxes instead of showing them.
#pragma once

#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/host.h"

namespace quorvex::app {

class QtDialogHost final : public DialogHost {
public:
    // window: parent of the boxes, whose title the message boxes carry;
    // repaintLamps: asks the window to repaint the lamps' area.
    QtDialogHost(QWidget* window, std::function<void()> repaintLamps);

    void MessageRequested(const MessageRequest& request) override;
    void QuestionAsked(const QuestionRequest& request) override;
    void FileRequested(const FileRequest& request) override;
    void RepaintLamps() override;

    // The window's own: a modal box and a modal Yes/No question (No the
    // default), true for Yes.
    void TellNow(const std::string& text, MessageIcon icon);
    bool AskNow(Question question, const std::string& text);

    // --- Test seam: the next message boxes close at once (they are recorded),
    // the next file dialogs answer with the given path or nullopt (cancel).
    void SetNextMessageAnswered(int count = 1) { pendingMessageAnswers_ += count; }
    void SetNextFileName(std::optional<std::string> path) { pendingFiles_.push_back(std::move(path)); }
    // The next questions answer yes or no at once (recorded with the messages).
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

private:
    // Records the box; true when a prepared answer (or answerAll_) stands
    // for the user, yes then holding it.
    bool MessagePrepared(const std::string& text, MessageIcon icon);
    bool QuestionPrepared(const std::string& text, bool& yes);
    bool FilePrepared(const FileDialogRequest& request, std::optional<std::string>& path);

    QWidget* window_;
    std::function<void()> repaintLamps_;
    int pendingMessageAnswers_ = 0;
    bool answerAll_ = false;
    std::deque<std::optional<std::string>> pendingFiles_;
    std::deque<bool> pendingAnswers_;
    std::vector<ShownMessage> messages_;
    std::vector<FileDialogRequest> fileRequests_;
};

}  // namespace quorvex::app
