// What the core asks of the window around it besides the controls: messages,
// questions and file dialogs, and the repaint of the two lamps.
//
// The contract: the core raises a request (MessageRequested, QuestionAsked,
// FileRequested) with an id and returns at once; the host shows its dialog
// and, when the user closes it, answers by a call on the HostAnswers it was
// given (Session::MessageClosed, Answer, FileChosen) with that id.  A host
// without a person (the command line, tests) may answer inside the request
// itself.  What an engine tick asks reaches the host once the tick has
// returned, so no engine step is on the stack while the host is asked or
// answers.  While any request is open the exchange is held: TIMER_EXCHANGE
// stands still and nothing goes out until the last one is answered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

enum class MessageIcon { None, Exclamation };

// The questions the core and the window ask; a host that answers without a
// person (the command line, tests) tells them apart by this.
enum class Question {
    UpdateWithoutBackup,  // the ESC's settings cannot be saved: update anyway?
    RestoreSettings,      // after an update: write the saved settings back?
    StopUpdate,           // closing during an update: stop it and close?
    WriteWithoutHistory,  // the ESC's settings cannot be kept before a write: write anyway?
    CloseWithUnsent,      // the panel holds changes not sent: close and lose them?
    LanguageLosesValues,  // a language switch cannot keep some unsent values: switch anyway?
    WriteBackUnproven,    // kept settings whose ESC cannot be proven to be this one: write anyway?
    ImageNotFirmware,     // the chosen file is plainly no firmware image (an archive, a text...): send it anyway?
    WriteBackHistory,     // an entry of the history list: write it back, changing these values?
    ReplaceNamedSet,      // a set of that name is saved already: replace it?
    DeleteNamedSet,       // delete the chosen named set?
};

struct FileDialogRequest {
    bool save = false;              // save dialog, else open dialog
    std::string title;              // may be empty
    // Pairs of shown name and pattern, e.g. {"Parameter files (*.cfg)", "*.cfg"}.
    std::vector<std::pair<std::string, std::string>> filters;
    std::string defaultExtension;   // without dot, may be empty
    std::string initialName;        // initial file name text, may be empty
    std::string initialFolder;      // the folder shown first, may be empty
};

// Names one open request; never 0, never used twice in a session.
using RequestId = std::uint32_t;

// A box with the application's title and an OK button.
struct MessageRequest {
    RequestId id = 0;
    std::string text;
    MessageIcon icon = MessageIcon::None;
};

// A question with the choices Yes and No, No the default.
struct QuestionRequest {
    RequestId id = 0;
    Question question = Question::UpdateWithoutBackup;
    std::string text;
};

struct FileRequest {
    RequestId id = 0;
    FileDialogRequest dialog;
};

// Where a host sends its answers.  Each returns false, changing nothing, for
// an id that is not open (answered already, or of another kind).
class HostAnswers {
public:
    virtual ~HostAnswers() = default;
    virtual bool MessageClosed(RequestId id) = 0;
    // yes: the user chose Yes.
    virtual bool Answer(RequestId id, bool yes) = 0;
    // The chosen full path, or nullopt when the dialog was cancelled.
    virtual bool FileChosen(RequestId id, std::optional<std::string> path) = 0;
};

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Repaint (with erasing) of the area of both lamps.
    virtual void RepaintLamps() = 0;
    // Each shows its dialog and returns without waiting for the user; the
    // answer comes later through Answers(), or inside the call.
    virtual void MessageRequested(const MessageRequest& request) = 0;
    virtual void QuestionAsked(const QuestionRequest& request) = 0;
    virtual void FileRequested(const FileRequest& request) = 0;

    // The Session sets itself here for the life of the host's service.
    void AnswerTo(HostAnswers* answers) { answers_ = answers; }

protected:
    // nullptr before a Session took the host, and after it went.
    HostAnswers* Answers() const { return answers_; }

private:
    HostAnswers* answers_ = nullptr;
};

}  // namespace quorvex
