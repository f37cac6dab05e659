// What the window's own commands ask of the person in front of it: a name,
// one entry of a list, a yes or no, a message, a file to save to.  Each view
// (the Qt window, the Win32 window) answers them with its own modal dialogs;
// tests answer from a script.  Every call returns once the user has answered.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "protocol/host.h"

namespace quorvex {

class Prompts {
public:
    virtual ~Prompts() = default;
    // The name typed after prompt; nullopt when cancelled.
    virtual std::optional<std::string> AskName(const std::string& prompt) = 0;
    // The text of the entry of choices (never empty) the user picked;
    // nullopt when cancelled.
    virtual std::optional<std::string> ChooseOne(const std::string& prompt,
                                                 const std::vector<std::string>& choices) = 0;
    // Yes or No, No the default; true for Yes.
    virtual bool AskYesNo(Question question, const std::string& text) = 0;
    // A box with text and an OK button.
    virtual void Tell(const std::string& text, MessageIcon icon) = 0;
    // The full path of the file to save to; nullopt when cancelled.
    virtual std::optional<std::string> ChooseSaveFile(const FileDialogRequest& request) = 0;
};

}  // namespace quorvex
