// What the engine tells its owner as it happens, so that the window and the
// command line learn results from the engine instead of guessing them from
// its steps, its frame buffer or the message boxes it showed.  Every call is
// made on the engine's thread, inside the call that caused it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/param_set.h"
#include "protocol/host.h"
#include "protocol/outcomes.h"

namespace quorvex {

class SessionEvents {
public:
    virtual ~SessionEvents() = default;
    // Either lamp changed: the link box answered or went, the ESC came or went.
    virtual void ConnectionChanged(bool /*linkReady*/, bool /*escConnected*/) {}
    // A parameter reply was accepted and shown: the set it stands for (kind,
    // the reply's bytes, the named values in the window's language, versions).
    virtual void ParamsRead(const ParamSet& /*set*/) {}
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
};

}  // namespace quorvex
