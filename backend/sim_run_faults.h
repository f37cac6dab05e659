// Carries out the scripted faults of the simulated box behind a window's
// session: those that act on the box at once, the others (the ESC falling
// silent once read) as the session reports what happens.
#pragma once

#include <string>
#include <vector>

#include "protocol/session.h"
#include "protocol/session_events.h"
#include "sim/sim_link_box.h"

namespace quorvex {

// Must go before session and box.
class SimRunFaults final : public SessionEvents {
public:
    SimRunFaults(Session& session, sim::SimLinkBox& box, const std::vector<std::string>& faults);
    ~SimRunFaults() override;
    SimRunFaults(const SimRunFaults&) = delete;
    SimRunFaults& operator=(const SimRunFaults&) = delete;

    void ParamReplyRead(const ParamReply& read) override;

private:
    Session& session_;
    sim::SimLinkBox& box_;
    bool silentAfterRead_ = false;
};

}  // namespace quorvex
