// What the engine tells its owner as it happens, so that the window and the
// command line learn results from the engine instead of guessing them from
// its steps, its frame buffer or the message boxes it showed, and so that
// the window's presenter learns what to show.  Every call is made on the
// engine's thread, inside the call that caused it.  Messages and questions
// are not here: they need answers, and go to the DialogHost.
#pragma once

#include <cstdint>
#include <string>

#include "files/param_file.h"
#include "files/param_set.h"
#include "protocol/engine_state.h"
#include "protocol/host.h"
#include "protocol/link_situation.h"
#include "protocol/outcomes.h"

namespace quorvex {

// The panel's shape for the ESC as the engine knows it.
struct PanelShape {
    std::uint8_t kind = 0;         // the ESC's kind from its last version reply
    std::uint8_t replyLength = 0;  // the last accepted parameter reply's length
    bool escConnected = false;
    bool loaderOnly = false;       // the ESC holds only its loader
    bool operator==(const PanelShape&) const = default;
};

inline PanelShape ShapeOf(const EngineState& state) {
    return {state.kind, state.paramReplyLength, state.escConnected, state.escLoaderOnly};
}

// One accepted parameter reply, decoded once for every presenter.
struct ParamReply {
    // The panel it is shown on: the kind, the reply's length, the lamps.
    PanelShape shape;
    // What the reply stands for: kind, bytes, the gearing maximum it was read
    // with, the named values in the window's language (read afresh for a
    // reply to be shown), the versions.
    ParamSet set;
    // The engine's own read after the polls went unanswered long enough for
    // a lead to move to another ESC.
    bool afterSilence = false;
    // After a silence: the kind, version and set the panel was read from.
    // The ESC is taken for the same one; the panel keeps what it shows,
    // unsent changes included, and nothing is painted.
    bool sameSet = false;
};

class SessionEvents {
public:
    virtual ~SessionEvents() = default;
    // Either lamp changed: the link box answered or went, the ESC came or went.
    virtual void ConnectionChanged(bool /*linkReady*/, bool /*escConnected*/) {}
    // Where the way to the ESC stands changed: no box, a box that may not be
    // opened, no ESC answering, ... (LinkSituation).
    virtual void LinkSituationChanged(const LinkReport& /*report*/) {}
    // A parameter reply was accepted.  Raised once per reply by the exchange
    // engine, decoded once (ParamReply), with polling resumed and before the
    // status line says how the read went.  The window's presenter paints it;
    // the command line and EscSequence take its set.
    virtual void ParamReplyRead(const ParamReply& /*reply*/) {}
    // The read-back after a parameter write came.
    virtual void WriteChecked(const WriteCheck& /*check*/) {}
    // A block of the image was acknowledged: percent of the image sent (100 at the end).
    virtual void UpdateProgress(int /*percent*/) {}
    // The update ended (Done, EscSilent, LinkLost, CutShort or Abandoned).
    virtual void UpdateFinished(UpdateOutcome /*outcome*/) {}
    // A command sent nothing, for this reason.
    virtual void CommandRefused(CommandResult /*reason*/) {}
    // A message box was shown, or a question answered.
    virtual void MessageShown(const std::string& /*text*/) {}
    virtual void QuestionAnswered(Question /*question*/, bool /*yes*/) {}

    // --- What is to be shown.
    // The status line's text, in the window's language.
    virtual void StatusChanged(const std::string& /*text*/) {}
    // The link box's and the ESC's version as their replies gave them.
    virtual void LinkVersionRead(const std::string& /*text*/) {}
    virtual void EscVersionRead(const std::string& /*text*/) {}
    // The texts of the language in force (langFlag 1: Chinese) are to be
    // shown, on a panel of shape.  The texts come from Session::Texts().
    virtual void LanguageChanged(std::uint8_t /*langFlag*/, const PanelShape& /*shape*/) {}
    // The gearing calculator starts over at its first positions; max is the
    // speed's upper bound they give.
    virtual void GearingReset(std::int32_t /*max*/) {}
    // The parameter lists take input (a normal ESC answers) or not (only its loader does).
    virtual void ParamPanelEnabled(bool /*enabled*/) {}
    // A parameter write went out: the lists of kind are empty until the read-back.
    virtual void ParamListsEmptied(std::uint8_t /*kind*/) {}
    // A parameter set given as values is being written; the panel shows it.
    virtual void ParamSetSent(const ParamSet& /*set*/) {}
    // A parameter file was read: its positions apply to a panel of shape.
    virtual void ParamFileImported(const ParamFile& /*file*/, const PanelShape& /*shape*/) {}
    // Export Data saved the panel to path; Import Data read path (after
    // ParamFileImported applied it).
    virtual void ParamFileSaved(const std::string& /*path*/) {}
    virtual void ParamFileLoaded(const std::string& /*path*/) {}
    // The update's progress is to be shown: sent of total bytes acknowledged
    // (the bar replaces the status line), or no longer shown.
    virtual void ProgressShown(std::int32_t /*sent*/, std::int32_t /*total*/) {}
    virtual void ProgressHidden() {}
};

}  // namespace quorvex
