/*
 * Takes the core's requests along one of two paths. When AnswersAll() holds, a request is answered
 * before the call that raised it returns; otherwise Queue stores it and posts a message, and
 * ShowWaiting later hands the stored requests to Show in arrival order. Show looks for a prepared
 * answer first and opens a box only without one. TellNow and AskNow skip the queue and hold their
 * caller until they have a result.
 */
#include "winapp/win32_dialog_host_windows.h"

#include "winapp/file_dialog_windows.h"
#include "winapp/wide_text_windows.h"

namespace quorvex::win {

Win32DialogHost::Win32DialogHost(HWND window, std::function<void()> repaintLamps)
    : window_(window), repaintLamps_(std::move(repaintLamps)) {}

std::string Win32DialogHost::Title() const {
    wchar_t title[256] = {};
    GetWindowTextW(window_, title, int(std::size(title)));
    return Narrow(std::wstring(title));
}

void Win32DialogHost::MessageRequested(const MessageRequest& request) {
    if (AnswersAll()) {
        // The result is ignored, since no box opens on this path, prepared answer or not.
        MessagePrepared(request.text, Title(), request.icon);
        if (Answers() != nullptr) Answers()->MessageClosed(request.id);
        return;
    }
    Queue(request);
}

void Win32DialogHost::QuestionAsked(const QuestionRequest& request) {
    if (AnswersAll()) {
        bool yes = false;
        QuestionPrepared(request.text, Title(), yes);
        if (Answers() != nullptr) Answers()->Answer(request.id, yes);
        return;
    }
    Queue(request);
}

void Win32DialogHost::FileRequested(const FileRequest& request) {
    if (AnswersAll()) {
        std::optional<std::string> path;
        FilePrepared(request.dialog, path);
        if (Answers() != nullptr) Answers()->FileChosen(request.id, std::move(path));
        return;
    }
    Queue(request);
}

void Win32DialogHost::Queue(Request request) {
    waiting_.push_back(std::move(request));
    // One message serves all the requests queued until ShowWaiting runs: three in a row post once.
    // If posting fails, posted_ stays false and the next request tries again.
    if (!posted_) posted_ = PostMessageW(window_, kShowRequestsMessage, 0, 0) != 0;
}

void Win32DialogHost::ShowWaiting() {
    // Cleared before the loop because a box runs a message loop of its own: a request queued while
    // it is up must be able to post again.
    posted_ = false;
    while (!waiting_.empty()) {
        // Moved out and popped before Show, as a nested ShowWaiting may take from the same queue
        // while the box is open.
        const Request request = std::move(waiting_.front());
        waiting_.pop_front();
        Show(request);
    }
}

void Win32DialogHost::Show(const Request& request) {
    const std::wstring title = Widen(Title());
    if (const auto* message = std::get_if<MessageRequest>(&request)) {
        if (!MessagePrepared(message->text, Title(), message->icon)) {
            const UINT icon = message->icon == MessageIcon::Exclamation ? MB_ICONEXCLAMATION : 0;
            MessageBoxW(window_, Widen(message->text).c_str(), title.c_str(), MB_OK | icon);
        }
        if (Answers() != nullptr) Answers()->MessageClosed(message->id);
    } else if (const auto* question = std::get_if<QuestionRequest>(&request)) {
        bool yes = false;
        // Only IDYES counts as yes, so a box that fails to open, returning 0, answers no.
        if (!QuestionPrepared(question->text, Title(), yes))
            yes = MessageBoxW(window_, Widen(question->text).c_str(), title.c_str(),
                              MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
        if (Answers() != nullptr) Answers()->Answer(question->id, yes);
    } else if (const auto* file = std::get_if<FileRequest>(&request)) {
        std::optional<std::string> path;
        if (!FilePrepared(file->dialog, path)) path = RunFileDialog(window_, file->dialog);
        if (Answers() != nullptr) Answers()->FileChosen(file->id, std::move(path));
    }
}

void Win32DialogHost::TellNow(const std::string& text, MessageIcon icon) {
    if (MessagePrepared(text, Title(), icon)) return;
    const UINT style = MB_OK | (icon == MessageIcon::Exclamation ? MB_ICONEXCLAMATION : 0);
    MessageBoxW(window_, Widen(text).c_str(), Widen(Title()).c_str(), style);
}

bool Win32DialogHost::AskNow(Question /*question*/, const std::string& text) {
    bool yes = false;
    if (QuestionPrepared(text, Title(), yes)) return yes;
    return MessageBoxW(window_, Widen(text).c_str(), Widen(Title()).c_str(),
                       MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

void Win32DialogHost::RepaintLamps() {
    if (repaintLamps_) repaintLamps_();
}

}  // namespace quorvex::win
