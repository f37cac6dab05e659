#include "cli/engine_runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/file_path.h"
#include "cli/exit_codes.h"
#include "cli/udev_rule.h"
#include "params/control_ids.h"

namespace quorvex::cli {
namespace {

constexpr std::uint32_t kVirtualStartMs = 1000;
// The box is tried every 500 ms; a few tries cover a slow enumeration.
constexpr std::uint32_t kLinkWaitMs = 3000;
constexpr std::uint32_t kNoticePollMs = 50;  // device notices looked at between ticks
// Polling, the version query and the parameter read of a prompt ESC take well
// under a second; the engine declares an ESC gone after 52 silent polls.
constexpr std::uint32_t kEscWaitMs = 5000;

}  // namespace

EngineRunner::EngineRunner(const RunnerOptions& options, std::ostream& err)
    : options_(options), err_(err), host_(err) {
    virtual_ = options.simulateKind.has_value();
    if (virtual_) {
        clock_ = std::make_unique<ManualClock>(kVirtualStartMs);
        backend_ = MakeSimulatedBackend(*clock_, static_cast<std::uint8_t>(*options.simulateKind));
        for (const std::string& fault : options.simFaults) ApplySimFault(*backend_.sim, fault);
        if (options.simState && options.simState->loaded) {
            const SimEscMemory& memory = *options.simState->loaded;
            // The file was checked against the kind when it was loaded.
            backend_.sim->LoadEscParams(memory.params);
            if (memory.version) backend_.sim->SetEscVersion(*memory.version);
        }
    } else {
        clock_ = std::make_unique<SteadyClock>();
        backend_ = MakeRealBackend();
    }
    timers_ = std::make_unique<TimerScheduler>(*clock_);
    session_ = std::make_unique<Session>(*backend_.hid, *clock_, *timers_, host_, panel_,
                                         backend_.notifier);
    startMs_ = clock_->NowMs();
    session_->SetEvents(this);
    session_->SetTrace(
        [this](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
            Trace(outgoing, bytes, count);
        });
}

EngineRunner::~EngineRunner() {
    if (session_) session_->Shutdown();
    if (backend_.sim && options_.simState) {
        const sim::SimLinkBox::Esc& esc = backend_.sim->EscState();
        options_.simState->left = SimEscMemory{esc.params, esc.config.version};
    }
}

void EngineRunner::Start() {
    session_->InitGearingCalculator();
    const std::filesystem::path file = std::filesystem::absolute(PathFromUtf8(options_.languageFile));
    session_->SetBaseFolder(Utf8FromPath(file.parent_path()));
    session_->SetFallbackLanguageFile(options_.fallbackLanguageFile);
    session_->ApplyLanguage();
    if (options_.langFlag) session_->SetLangFlagForRun(*options_.langFlag);
    session_->StartLinkDetection();
}

void EngineRunner::Trace(bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
    if (!options_.trace) return;
    const std::uint32_t ms = clock_->NowMs() - startMs_;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%6u.%03u] %s", ms / 1000, ms % 1000,
                  outgoing ? "->" : "<-");
    std::string line = stamp;
    for (std::uint32_t i = 0; i < count; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", bytes[i]);
        line += hex;
    }
    err_ << line << '\n';
}

void EngineRunner::OnTimer(int id) {
    session_->OnTimer(id);
    session_->PumpDeviceNotices();
}

bool EngineRunner::RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
    // With no timer running (a box pulled out stops the exchange, and only an
    // arrival restarts detection) nothing but the notices can move the engine
    // on, so they are looked at every kNoticePollMs as well, not only at ticks.
    const std::uint32_t start = clock_->NowMs();
    while (!done()) {
        const std::uint32_t elapsed = clock_->NowMs() - start;
        if (elapsed >= timeoutMs) break;
        const std::uint32_t slice = std::min(kNoticePollMs, timeoutMs - elapsed);
        if (!timers_->RunNext([this](int id) { OnTimer(id); }, slice)) session_->PumpDeviceNotices();
    }
    return done();
}

int EngineRunner::Connect(bool requireParams) {
    Start();
    if (backend_.hid->GetNumHidDevices(kLinkVendorId, kLinkProductId) == 0) {
        err_ << "quorvex-cli: No link box is attached (USB id 10c4:8468); plug it in and try again.\n";
        return kExitNoLinkBox;
    }
    const EngineState& st = session_->State();
    if (!RunUntil([&] { return st.linkReady; }, kLinkWaitMs)) {
        if (!session_->LinkOpen()) {
            const std::string reason = backend_.hid->LastOpenError();
            err_ << "quorvex-cli: The link box cannot be opened"
                 << (reason.empty() ? std::string() : " (" + reason + ")") << "; " << UdevFixHint()
                 << "\n";
        } else {
            err_ << "quorvex-cli: The link box is open but did not answer with its version; "
                    "unplug it and plug it in again.\n";
        }
        return kExitNoLinkBox;
    }
    if (WaitForParamRead(0, kEscWaitMs)) {
        if (backend_.sim && std::count(options_.simFaults.begin(), options_.simFaults.end(),
                                       "silent-after-read") > 0)
            backend_.sim->SetSilent(true);
        return kExitOk;
    }
    if (!st.escConnected) {
        err_ << "quorvex-cli: The link box " << panel_.Text(ids::kLinkVersionField)
             << " answers, but no ESC does; check that the ESC is powered by its battery, that "
                "its lead is plugged into the box the right way round, and that its kind is "
                "supported.\n";
        return kExitNoEsc;
    }
    if (!requireParams) return kExitOk;
    err_ << "quorvex-cli: The ESC answers polls but "
         << (st.escLoaderOnly ? "holds only its firmware loader, so it has no parameters to read"
                              : "did not send a usable version and parameter reply")
         << "; nothing was sent.\n";
    return kExitEscSilent;
}

bool EngineRunner::WaitForWriteCheck(int before, std::uint32_t timeoutMs) {
    return RunUntil([&] { return reported_.writeChecks > before; }, timeoutMs);
}

bool EngineRunner::WaitForParamRead(int before, std::uint32_t timeoutMs) {
    return RunUntil([&] { return reported_.paramReads > before; }, timeoutMs);
}

bool EngineRunner::AnsweredYes(Question question) const {
    return std::any_of(reported_.answers.begin(), reported_.answers.end(),
                       [&](const auto& answer) { return answer.first == question && answer.second; });
}

void EngineRunner::ParamsRead(const ParamSet& set) {
    ++reported_.paramReads;
    reported_.params = set;
}
void EngineRunner::WriteChecked(const WriteCheck&) { ++reported_.writeChecks; }
void EngineRunner::UpdateProgress(int percent) { reported_.percent = percent; }
void EngineRunner::UpdateFinished(UpdateOutcome outcome) { reported_.updateEnd = outcome; }
void EngineRunner::CommandRefused(CommandResult reason) { reported_.refusals.push_back(reason); }
void EngineRunner::QuestionAnswered(Question question, bool yes) {
    reported_.answers.emplace_back(question, yes);
}


}  // namespace quorvex::cli
