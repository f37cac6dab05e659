// One run of the core Session for a command: the backend, the clock (virtual
// for the simulated box, real for the real one), the timers and the console
// host, with waits for the engine's conditions.  The command line learns what
// happened from the session's reports; it shows no panel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/sim_faults.h"
#include "cli/console_host.h"
#include "cli/param_catalog.h"
#include "cli/sim_state.h"
#include "files/settings_history.h"
#include "protocol/session.h"
#include "protocol/timer_scheduler.h"

namespace quorvex::cli {

struct RunnerOptions {
    std::optional<int> simulateKind;     // the simulated box with an ESC of this kind
    std::string languageFile = "language.ini";
    std::string fallbackLanguageFile;      // the installed file behind a user's copy, or ""
    std::optional<std::uint8_t> langFlag;  // --lang; else lang_sel of the file
    bool trace = false;
    std::vector<std::string> simFaults;    // see SimFaultTable
    std::string device;                    // --device: the link box to use, "" for the only one
    // The simulated ESC's memory kept between runs: what it loaded is put in
    // the ESC at the start, and the runner leaves the ESC's memory there at its end.
    SimStateFile* simState = nullptr;
    // --no-history: writes keep nothing in the history of writes.
    bool noHistory = false;
};

// What the engine reported during the run, as it happened.
struct Reported {
    int paramReads = 0;    // accepted parameter replies
    ParamSet params;       // what the last accepted parameter reply stands for
    int writeChecks = 0;   // read-backs after parameter writes
    int percent = -1;      // the last update progress, -1 before any
    std::optional<UpdateOutcome> updateEnd;
    std::vector<CommandResult> refusals;
    std::vector<std::pair<Question, bool>> answers;
};

// Thrown by the runner's waits once a stop was requested (Ctrl-C, SIGTERM)
// and the ESC was left in a known state, which the runner has explained;
// code is the exit code (128 + the signal's number).
struct StopRequested {
    int code;
};

class EngineRunner final : private SessionEvents {
public:
    EngineRunner(const RunnerOptions& options, std::ostream& err);
    // Leaves the simulated ESC's memory in options.simState, if any.
    ~EngineRunner();

    // Starts the session with the language file and --lang of the options.
    void Start();
    // Pumps timers and device notices until done() holds or timeoutMs of the
    // runner's clock passed; returns done().  Throws StopRequested when a stop
    // was requested meanwhile: a firmware update is abandoned first, and a
    // write's read-back awaited, so that the message can say where the ESC is.
    bool RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs);

    // Opens the box and waits for the ESC's version and parameters.  kExitOk,
    // or the exit code after a one-sentence explanation on the error stream.
    // Without requireParams an ESC that answers polls but whose parameters
    // did not come is enough (the caller then tells a loader from a fault).
    int Connect(bool requireParams = true);
    // The first half of Connect: the box chosen, opened and answering with
    // its version, whether or not an ESC answers.  kExitOk, or the exit code
    // after a one-sentence explanation.
    int OpenLink();
    // Called after every timer fire, once the session has handled it (for
    // work that must not start inside the session's own events).
    void SetTickHook(std::function<void()> hook) { tickHook_ = std::move(hook); }
    // Whether the last stop request came while a write awaited its read-back
    // or a firmware update was under way.
    bool StoppedMidOperation() const { return stoppedMidOperation_; }
    // With the virtual clock: waits in real time (at most half a minute)
    // until a stop is requested, when nothing more can happen in the
    // simulation but the user's stop.
    void IdleUntilStop() { HoldForStop(); }
    // Waits until the engine has reported more than `before` read-backs
    // after parameter writes (parameter reads); false when that did not
    // happen within timeoutMs (the ESC fell silent or the box was unplugged).
    bool WaitForWriteCheck(int before, std::uint32_t timeoutMs);
    bool WaitForParamRead(int before, std::uint32_t timeoutMs);
    const Reported& reported() const { return reported_; }
    // Whether the link, once the box had answered, went down during the run
    // (and stays counted so when a box comes back: what was read before may
    // no longer be the ESC behind it).
    bool LinkLost() const { return linkLost_; }
    // After a lost link: one line, "The link box was unplugged " + when for a
    // box gone from the system (else the way it failed), and kExitNoLinkBox;
    // kExitOk while the link stayed.
    int ReportLinkLost(const std::string& when);
    // Whether the engine reported that question answered Yes.
    bool AnsweredYes(Question question) const;

    // The parameters of the last accepted reply, decoded (what the ESC stores).
    const ParamSet& Current() const { return reported_.params; }

    Session& session() { return *session_; }
    ConsoleHost& host() { return host_; }
    // Every box attached, whatever --device chose.
    HidLibrary& hid() { return *backend_.hid; }
    sim::SimLinkBox* simulated() { return backend_.sim; }
    Clock& clock() { return *clock_; }
    bool VirtualTime() const { return virtual_; }

private:
    void OnTimer(int id);
    // Leaves the ESC in a known state after a stop request, says so, throws.
    [[noreturn]] void Stop();
    // The seams of the tests: wait in real time, with the virtual clock
    // still, until a stop is requested (at most half a minute).
    void HoldForStop();
    // SessionEvents.
    void ConnectionChanged(bool linkReady, bool escConnected) override;
    void ParamReplyRead(const ParamReply& read) override;
    void WriteChecked(const WriteCheck& check) override;
    void UpdateProgress(int percent) override;
    void UpdateFinished(UpdateOutcome outcome) override;
    void CommandRefused(CommandResult reason) override;
    void QuestionAnswered(Question question, bool yes) override;
    void Trace(bool outgoing, const std::uint8_t* bytes, std::uint32_t count);

    RunnerOptions options_;
    std::ostream& err_;
    bool virtual_ = false;
    std::unique_ptr<Clock> clock_;
    Backend backend_;
    std::unique_ptr<HidLibrary> chosen_;  // the box of --device alone, when given
    std::unique_ptr<TimerScheduler> timers_;
    ConsoleHost host_;
    SettingsHistoryStore history_;
    std::unique_ptr<Session> session_;
    std::uint32_t startMs_ = 0;
    Reported reported_;
    SimFaultEffects faults_;        // what the simulated box's faults ask of the run; hold-at-block
                                    // and hold-after-write are cleared once they held
    bool linkWasReady_ = false;
    bool linkLost_ = false;
    bool boxUnplugged_ = false;  // when the link went down, no box was attached
    bool stopping_ = false;
    bool stoppedMidOperation_ = false;
    std::function<void()> tickHook_;
};

}  // namespace quorvex::cli
