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

#include "app/presenter/prepared_answers.h"
#include "protocol/host.h"

namespace quorvex::app {

class QtDialogHost final : public DialogHost, public PreparedAnswers {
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

    // The test seam (SetNextAnswer, SetAnswerAll, Messages, ...) is PreparedAnswers'.

private:
    QWidget* window_;
    std::function<void()> repaintLamps_;
};

}  // namespace quorvex::app
