// What the core asks of the window around it besides the controls: modal
// message boxes and questions, file dialogs and the repaint of the two lamps.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvex {

enum class MessageIcon { None, Exclamation };

// The questions the core asks; a host that answers without a person (the
// command line, tests) tells them apart by this.
enum class Question {
    UpdateWithoutBackup,  // the ESC's settings cannot be saved: update anyway?
    RestoreSettings,      // after an update: write the saved settings back?
    StopUpdate,           // closing during an update: stop it and close?
    WriteWithoutHistory,  // the ESC's settings cannot be kept before a write: write anyway?
    CloseWithUnsent,      // the panel holds changes not sent: close and lose them?
    LanguageLosesValues,  // a language switch cannot keep some unsent values: switch anyway?
    WriteBackUnproven,    // kept settings whose ESC cannot be proven to be this one: write anyway?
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

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Modal box with the application's title and an OK button; returns when closed.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
    // Repaint (with erasing) of the area of both lamps.
    virtual void RepaintLamps() = 0;
    // Modal question with Yes and No (No the default); true for Yes.
    virtual bool AskYesNo(Question question, const std::string& text) = 0;
    // Modal file dialog; the chosen full path, or nullopt when cancelled.
    virtual std::optional<std::string> AskFilePath(const FileDialogRequest& request) = 0;
};

}  // namespace quorvex
