/*
 * Applies every listed fault once on construction, then stays subscribed to the session until
 * destruction, so that a parameter reply can trigger the delayed silence.
 */
#include "backend/sim_run_faults.h"

#include "backend/sim_faults.h"

namespace quorvex {

SimRunFaults::SimRunFaults(Session& session, sim::SimLinkBox& box, const std::vector<std::string>& faults)
    : session_(session), box_(box) {
    for (const std::string& fault : faults) ApplySimFault(fault, box_);
    silentAfterRead_ = SimFaultEffectsOf(faults).silentAfterRead;
    session_.Subscribe(*this);
}

SimRunFaults::~SimRunFaults() { session_.Unsubscribe(*this); }

void SimRunFaults::ParamReplyRead(const ParamReply& /*read*/) {
    if (!silentAfterRead_) return;
    // One-shot: later replies do not silence the box again.
    silentAfterRead_ = false;
    box_.SetSilent(true);
}

}  // namespace quorvex
