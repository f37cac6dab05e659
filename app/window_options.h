// The window's command line: --simulate KIND with the simulated box's
// scripted faults (--sim-fault, the command line's table), and the faults
// that act on the run rather than on the box.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/session.h"
#include "protocol/session_events.h"
#include "sim/sim_link_box.h"

namespace quorvex::app {

struct WindowOptions {
    std::optional<std::uint8_t> simulateKind;
    std::vector<std::string> simFaults;
    QString error;  // empty when the arguments were understood
};

// args as QApplication::arguments() gives them (the program first).
WindowOptions ParseWindowArguments(const QStringList& args);
// The text --help prints, the faults the window takes listed from their table.
std::string WindowUsage();

// Carries out faults on the simulated box behind session: those that act on
// the box at once, the others (the ESC falling silent once read) as the
// session reports what happens.  Must go before session and box.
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

}  // namespace quorvex::app
