// Save Set..., Apply Set... and Delete Set of the File menu: what each asks,
// in which order, what it checks and what it says, for any view that
// answers the Prompts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/presenter/prompts.h"
#include "files/param_set.h"
#include "panel/control_view.h"

namespace quorvex {

class Session;

// Shows an outcome whole in the status line, and in the status field it or,
// where it does not fit, brief ("" : what the field's own rule gives).
using OutcomeSink = std::function<void(const std::string& text, const std::string& brief)>;

class NamedSetsCommands {
public:
    // session, view and prompts outlive it; folder: where the sets lie ("":
    // the user's, NamedSetsFolder(), as it is at each command);
    // outcome: where what a command did is said (none: the status field).
    NamedSetsCommands(Session& session, const ControlView& view, Prompts& prompts, std::string folder,
                      OutcomeSink outcome);

    // Asks a name and keeps the panel's set under it; a name taken is
    // replaced only after a yes.
    void SaveSet();
    // Offers the sets this tool can read, each with its kind and time, and
    // writes the one chosen onto the ESC as every write of a document goes.
    void ApplySet();
    // Offers every set and removes the one chosen after a yes.
    void DeleteSet();

    // The entries the last list offered.
    const std::vector<std::string>& LastChoices() const { return lastChoices_; }

    // text where outcomes go.
    void Say(const std::string& text) const;
    // text in a message box, which the status line keeps.
    void Tell(const std::string& text) const;

private:
    // The name of the set the user picks (only sets this tool can read with
    // readableOnly); nullopt when there is none (said so) or on cancel.
    std::optional<std::string> ChooseSet(bool readableOnly);
    std::string Text(const char* key) const;
    std::string Folder() const;

    Session& session_;
    const ControlView& view_;
    Prompts& prompts_;
    std::string folder_;
    OutcomeSink outcome_;
    std::vector<std::string> lastChoices_;
};

}  // namespace quorvex
