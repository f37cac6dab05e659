// Message boxes, questions and file dialogs for the core, over the Windows
// API.  A request of the core is queued and a message posted to the window;
// the box opens when the window's loop takes that message, after the call
// that raised the request (a tick, a command) has returned, so that no
// engine step is on the stack while it is up.  When the box closes, the
// Session gets its answer.  The window's own questions (AskNow, TellNow) are
// modal and answered on return; they run from the user's commands.
// Tests pre-answer the next boxes instead of showing them.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/host.h"

namespace quorvex::win {

// Posted to the window when requests wait; the window calls ShowWaiting.
constexpr UINT kShowRequestsMessage = WM_APP + 1;

class Win32DialogHost final : public DialogHost {
public:
    // window: owner of the boxes, whose title they carry; repaintLamps: asks
    // the window to repaint the lamps' area.
    Win32DialogHost(HWND window, std::function<void()> repaintLamps);

    void MessageRequested(const MessageRequest& request) override;
    void QuestionAsked(const QuestionRequest& request) override;
    void FileRequested(const FileRequest& request) override;
    void RepaintLamps() override;

    // Shows the waiting requests' boxes one after another, each answered as
    // it closes.
    void ShowWaiting();
    bool Waiting() const { return !waiting_.empty(); }

    void TellNow(const std::string& text, MessageIcon icon);
    bool AskNow(Question question, const std::string& text);

    // --- Test seam.  The prepared answers stand for the user when a box
    // would open (the window's loop took the request, or AskNow/TellNow);
    // with SetAnswerAll every request is answered inside itself, recorded
    // (file dialogs: cancelled, questions: No), as the Qt window's host does.
    void SetNextMessageAnswered(int count = 1) { pendingMessageAnswers_ += count; }
    void SetNextFileName(std::optional<std::string> path) { pendingFiles_.push_back(std::move(path)); }
    void SetNextAnswer(bool yes) { pendingAnswers_.push_back(yes); }
    void SetAnswerAll(bool on) { answerAll_ = on; }
    struct ShownMessage {
        std::string text;
        std::string title;
        MessageIcon icon;
    };
    const std::vector<ShownMessage>& Messages() const { return messages_; }
    const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }

private:
    using Request = std::variant<MessageRequest, QuestionRequest, FileRequest>;
    void Queue(Request request);
    void Show(const Request& request);
    std::string Title() const;
    bool MessagePrepared(const std::string& text, MessageIcon icon);
    bool QuestionPrepared(const std::string& text, bool& yes);
    bool FilePrepared(const FileDialogRequest& request, std::optional<std::string>& path);

    HWND window_;
    std::function<void()> repaintLamps_;
    std::deque<Request> waiting_;
    bool posted_ = false;
    int pendingMessageAnswers_ = 0;
    bool answerAll_ = false;
    std::deque<std::optional<std::string>> pendingFiles_;
    std::deque<bool> pendingAnswers_;
    std::vector<ShownMessage> messages_;
    std::vector<FileDialogRequest> fileRequests_;
};

}  // namespace quorvex::win
