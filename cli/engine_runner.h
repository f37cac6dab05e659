// One run of the core Session for a command: the backend, the clock (virtual
// for the simulated box, real for the real one), the timers, the in-memory
// panel and the console host, with waits for the engine's conditions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/backends.h"
#include "cli/console_host.h"
#include "cli/param_catalog.h"
#include "cli/sim_state.h"
#include "params/panel_model.h"
#include "protocol/session.h"
#include "protocol/timer_scheduler.h"

namespace quorvex::cli {

struct RunnerOptions {
    std::optional<int> simulateKind;     // the simulated box with an ESC of this kind
    std::string languageFile = "language.ini";
    std::optional<std::uint8_t> langFlag;  // --lang; else lang_sel of the file
    bool trace = false;
    std::vector<std::string> simFaults;    // see IsSimFault
    // The simulated ESC's memory kept between runs: what it loaded is put in
    // the ESC at the start, and the runner leaves the ESC's memory there at its end.
    SimStateFile* simState = nullptr;
};

class EngineRunner {
public:
    EngineRunner(const RunnerOptions& options, std::ostream& err);
    // Leaves the simulated ESC's memory in options.simState, if any.
    ~EngineRunner();

    // Runs the window's initialisation: gearing calculator, base folder,
    // language, link detection.
    void Start();
    // Pumps timers and device notices until done() holds or timeoutMs of the
    // runner's clock passed; returns done().
    bool RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs);

    // Opens the box and waits for the ESC's version and parameters.  kExitOk,
    // or the exit code after a one-sentence explanation on the error stream.
    // Without requireParams an ESC that answers polls but whose parameters
    // did not come is enough (the caller then tells a loader from a fault).
    int Connect(bool requireParams = true);
    // After a parameter write: waits until the engine reports the read-back
    // of a write after the one numbered serialBefore; false when it did not
    // come within timeoutMs (the ESC fell silent or the box was unplugged).
    bool WaitForWriteCheck(int serialBefore, std::uint32_t timeoutMs);

    // The panel's parameters with the bytes of the last accepted reply.
    ParamSet Current();

    Session& session() { return *session_; }
    PanelModel& panel() { return panel_; }
    ConsoleHost& host() { return host_; }
    HidLibrary& hid() { return *backend_.hid; }
    sim::SimLinkBox* simulated() { return backend_.sim; }
    Clock& clock() { return *clock_; }
    bool VirtualTime() const { return virtual_; }

private:
    void OnTimer(int id);
    void Trace(bool outgoing, const std::uint8_t* bytes, std::uint32_t count);

    RunnerOptions options_;
    std::ostream& err_;
    bool virtual_ = false;
    std::unique_ptr<Clock> clock_;
    Backend backend_;
    std::unique_ptr<TimerScheduler> timers_;
    PanelModel panel_;
    ConsoleHost host_;
    std::unique_ptr<Session> session_;
    std::uint32_t startMs_ = 0;
};

}  // namespace quorvex::cli
