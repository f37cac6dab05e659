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

#include "app/presenter/prepared_answers.h"
#include "protocol/host.h"

namespace quorvex::win {

// Posted to the window when requests wait; the window calls ShowWaiting.
constexpr UINT kShowRequestsMessage = WM_APP + 1;

class Win32DialogHost final : public DialogHost, public PreparedAnswers {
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

    // The test seam is PreparedAnswers': the prepared answers stand for the
    // user when a box would open (the window's loop took the request, or
    // AskNow/TellNow); with SetAnswerAll every request is answered inside
    // itself, recorded, as the Qt window's host does.

private:
    using Request = std::variant<MessageRequest, QuestionRequest, FileRequest>;
    void Queue(Request request);
    void Show(const Request& request);
    std::string Title() const;

    HWND window_;
    std::function<void()> repaintLamps_;
    std::deque<Request> waiting_;
    bool posted_ = false;
};

}  // namespace quorvex::win
