/*
 * Drives one Session for a command: timers fire through OnTimer, and the session reports back
 * through the SessionEvents overrides, which update reported_ and the link flags. The waits watch
 * those counts, so a command notes a count, sends, and then waits for it to rise. Connect runs
 * OpenLink first, which starts the session, and then waits for the parameters. A stop request is
 * noticed inside RunUntil, which calls Stop to settle the ESC and then returns false, so callers
 * look at Stopped() before they explain a failed wait.
 */
#include "cli/engine_runner.h"

#include "files/update_backup.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "base/file_path.h"
#include "cli/chosen_box.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "base/frames.h"
#include "cli/link_failure_text.h"
#include "cli/platform_texts.h"
#include "protocol/link_words.h"

namespace quorvex::cli {
namespace {

constexpr std::uint32_t kVirtualStartMs = 1000;
// The box is tried every 500 ms; a few tries cover a slow enumeration.
constexpr std::uint32_t kLinkWaitMs = 3000;
constexpr std::uint32_t kNoticePollMs = 50;  // device notices looked at between ticks
// Polling, the version query and the parameter read of a prompt ESC take well
// under a second; the engine declares an ESC gone after 52 silent polls.
constexpr std::uint32_t kEscWaitMs = 5000;
// After a stop request: the read-back of a write already sent (the settle
// ticks, the pause and the read), with room.
constexpr std::uint32_t kStopReadBackWaitMs = 4000;

}  // namespace

// The session is built after the clock, box, timers and host because it is handed all of them. It
// is also declared after them in the class, so it is destroyed before them; keep both orders when
// adding members.
EngineRunner::EngineRunner(const RunnerOptions& options, std::ostream& err)
    : options_(options), err_(err), host_(err), history_(HistoryFolder(), kHistoryLimit, BackupFolder()) {
    virtual_ = options.simulateKind.has_value();
    if (virtual_) {
        clock_ = std::make_unique<ManualClock>(kVirtualStartMs);
        backend_ = MakeBackend(*clock_, static_cast<std::uint8_t>(*options.simulateKind));
        for (const std::string& fault : options.simFaults) ApplySimFault(fault, *backend_.sim);
        // ApplySimFault acts on the box itself; these effects are kept for OnTimer and Connect,
        // which trigger them by how far the exchange has got.
        faults_ = SimFaultEffectsOf(options.simFaults);
        if (options.simState && options.simState->loaded) {
            const SimEscMemory& memory = *options.simState->loaded;
            // The file was checked against the kind when it was loaded.
            backend_.sim->LoadEscParams(memory.params);
            if (memory.version) backend_.sim->SetEscVersion(*memory.version);
            if (memory.loaderOnly) backend_.sim->SetEscLoaderOnly();
        }
    } else {
        clock_ = std::make_unique<SteadyClock>();
        backend_ = MakeBackend(*clock_, std::nullopt);
    }
    timers_ = std::make_unique<TimerScheduler>(*clock_);
    // From here on the box library is chosen_ when set, else the backend's. OpenLink and
    // ConnectionChanged make the same choice, so that with --device other attached boxes are not
    // counted.
    if (!options.device.empty()) chosen_ = ChooseBox(*backend_.hid, options.device);
    session_ = std::make_unique<Session>(chosen_ ? *chosen_ : *backend_.hid, *clock_, *timers_,
                                         host_, backend_.notifier);
    // Trace times count from here: with the virtual start of 1000, a frame at 1250 is traced at
    // 250.
    startMs_ = clock_->NowMs();
    session_->SetEvents(this);
    if (!options.noHistory) session_->SetHistory(&history_);
    session_->SetTrace(
        [this](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
            Trace(outgoing, bytes, count);
        });
}

EngineRunner::~EngineRunner() {
    // Shutdown comes before the simulated memory is read, so that what is kept is the state after
    // the session's last act.
    if (session_) session_->Shutdown();
    // ESC after ESC: the file keeps the ESC behind the box at the end, when of its kind.
    if (backend_.sim && options_.simState &&
        backend_.sim->EscState().config.kind == options_.simState->kind) {
        const sim::SimLinkBox::Esc& esc = backend_.sim->EscState();
        // options_ is a copy, but simState still points at the caller's object, which must
        // therefore outlive the runner.
        options_.simState->left = SimEscMemory{esc.params, esc.config.version, esc.config.updateOnly};
    }
}

void EngineRunner::Start() {
    // Made absolute first because a bare name such as language.ini has an empty parent path; this
    // way the base folder becomes the working directory.
    const std::filesystem::path file = std::filesystem::absolute(PathFromUtf8(options_.languageFile));
    SessionOptions start;
    start.baseFolder = Utf8FromPath(file.parent_path());
    start.fallbackLanguageFile = options_.fallbackLanguageFile;
    start.langFlag = options_.langFlag;
    session_->Start(start);
}

void EngineRunner::Trace(bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
    if (ring_) ring_->Add(clock_->NowMs(), outgoing, bytes, count);
    if (options_.trace) err_ << TraceLine(clock_->NowMs() - startMs_, outgoing, bytes, count) << '\n';
}

// The session handles the tick before the hook runs, and the simulated faults come last, so that
// they see what this tick and the hook have done.
void EngineRunner::OnTimer(int id) {
    session_->OnTimer(id);
    session_->PumpDeviceNotices();
    if (tickHook_) tickHook_();
    if (backend_.sim == nullptr) return;
    const sim::SimLinkBox::Esc& esc = backend_.sim->EscState();
    // A negative holdAtBlock means no hold. With 3, the first tick that finds three or more blocks
    // acknowledged holds, and the -1 set before holding keeps later ticks from holding again.
    if (faults_.holdAtBlock >= 0 && esc.inLoader && esc.blocksAcked >= faults_.holdAtBlock) {
        faults_.holdAtBlock = -1;
        HoldForStop();
    }
    if (faults_.unplugAfterWrite && !esc.paramWrites.empty()) {
        // Cleared first, since later ticks may still find the recorded write and would unplug the
        // box again.
        faults_.unplugAfterWrite = false;
        backend_.sim->Unplug();
    }
    if (faults_.holdAfterWrite && !esc.paramWrites.empty()) {
        faults_.holdAfterWrite = false;
        HoldForStop();
    }
}

void EngineRunner::HoldForStop() {
    // Measured on the real clock: the virtual one stands still while this loop sleeps, so a limit
    // taken from it would not be reached.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (StopSignal() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A stop noticed on the way out gives false even when done() already holds. With timeoutMs 0
// nothing is pumped and the result is simply done().
bool EngineRunner::RunUntil(const std::function<bool()>& done, std::uint32_t timeoutMs) {
    // With no timer running (a box pulled out stops the exchange, and only an
    // arrival restarts detection) nothing but the notices can move the engine
    // on, so they are looked at every kNoticePollMs as well, not only at ticks;
    // a stop request is looked at as often.
    if (Stopped()) return false;
    // The noted signal is not reset, so without the stopping_ test a wait made after Stop had
    // begun would enter Stop again.
    const auto stopAsked = [this] { return !stopping_ && StopSignal() != 0; };
    const std::uint32_t start = clock_->NowMs();
    while (!done() && !stopAsked()) {
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 is 32 ms.
        const std::uint32_t elapsed = clock_->NowMs() - start;
        if (elapsed >= timeoutMs) break;
        // The check above keeps the subtraction from going below zero. A wait of 120 ms with no
        // timer due is cut into slices of about 50, 50 and 20.
        const std::uint32_t slice = std::min(kNoticePollMs, timeoutMs - elapsed);
        // OnTimer looks at the notices itself, so they are pumped here only when no timer fired in
        // the slice.
        if (!timers_->RunNext([this](int id) { OnTimer(id); }, slice)) session_->PumpDeviceNotices();
    }
    if (stopAsked()) {
        Stop();
        return false;
    }
    return done();
}

void EngineRunner::Stop() {
    stopping_ = true;
    const int signal = StopSignal();
    const std::string by = "quorvex-cli: Stopped by " + StopRequestName(signal);
    host_.SetQuiet(true);  // the engine's own messages would repeat this one
    // Noted before anything below changes the session: abandoning the update or finishing the
    // read-back would make both tests false.
    stoppedMidOperation_ = session_->UpdateUnderWay() || session_->WriteAwaitingReadBack();
    if (session_->UpdateUnderWay()) {
        // Step and percentage are taken before AbandonUpdate, so that the message describes the
        // update as it stood when the stop came. Past the handshake the old firmware must be
        // assumed damaged.
        const bool begun = session_->Update().step != UpdateStep::Handshake;
        const int percent = reported_.percent;
        session_->AbandonUpdate();
        err_ << by << " during the firmware update";
        if (percent >= 0) err_ << " at " << percent << "%";
        err_ << "; the abandon frame was sent to the ESC. ";
        if (begun)
            err_ << "Its old firmware is partly overwritten, so it holds only its loader until "
                    "an update completes: keep it powered and run flash again.";
        else
            err_ << "No image byte had gone out, so it keeps its firmware; run info to check.";
        const std::string& backup = session_->LastBackupPath();
        if (!backup.empty()) err_ << " The parameters saved before the update are in " << backup << ".";
        err_ << '\n';
    } else if (session_->WriteAwaitingReadBack()) {
        // The frame is out: only its read-back tells whether it was stored,
        // unless it was given up because the ESC fell silent.
        const int before = reported_.writeChecks;
        // Ends on either outcome: a new read-back was counted, or the session gave up waiting for
        // one. The count tells the two apart afterwards.
        const auto over = [&] {
            return reported_.writeChecks > before || !session_->WriteAwaitingReadBack();
        };
        // OnTimer stays the callback, so the session keeps handling its ticks and WriteChecked can
        // still raise the count.
        timers_->RunUntil([this](int id) { OnTimer(id); }, over, kStopReadBackWaitMs);
        err_ << by << " while the parameters sent were being read back; ";
        if (reported_.writeChecks == before)
            err_ << "the ESC did not answer, so whether it stored them is not known: run "
                    "quorvex-cli read to see.\n";
        else if (session_->LastWriteCheck().Differing().empty())
            err_ << "the ESC stored every parameter byte as sent.\n";
        else
            err_ << "the ESC did not store every parameter byte as sent: run quorvex-cli read to "
                    "see what it holds.\n";
    } else {
        // After an earlier finished write the second half is left out, since parameters were sent
        // during this run.
        err_ << by << (reported_.writeChecks > 0 ? "." : "; no parameters were being sent.") << '\n';
    }
    // The shell's convention for a run ended by a signal: SIGINT gives 130, SIGTERM 143.
    stopCode_ = 128 + signal;
}

int EngineRunner::Connect(bool requireParams) {
    if (const int code = OpenLink(); code != kExitOk) return code;
    const EngineState& st = session_->State();
    // Counting from 0 lets a reply that already arrived during OpenLink's wait satisfy this one at
    // once.
    const bool read = WaitForParamRead(0, kEscWaitMs);
    if (Stopped()) return stopCode_;
    if (read) {
        if (backend_.sim && faults_.silentAfterRead) backend_.sim->SetSilent(true);
        return kExitOk;
    }
    // A failed poll of a box pulled out also leaves a send failure behind.
    if (linkLost_ && boxUnplugged_)
        return ReportLinkLost("before the ESC's parameters were read; plug it in again and try again.");
    // A failing box also makes the ESC look absent, so the link's own failure is reported before
    // the missing ESC.
    if (!st.escConnected && session_->LinkFailure() != Link::Failure::None) {
        err_ << "quorvex-cli: "
             << (session_->LinkFailure() == Link::Failure::Read ? ReadsFailText() : SendsFailText())
             << '\n';
        return kExitNoLinkBox;
    }
    if (!st.escConnected) {
        // The window's words for it.
        err_ << "quorvex-cli: " << LinkSituationEnglish({LinkSituation::NoEsc, {}, Link::Failure::None})
             << '\n';
        return kExitNoEsc;
    }
    if (!requireParams) return kExitOk;
    err_ << "quorvex-cli: The ESC answers polls but "
         << (st.escLoaderOnly ? "holds only its firmware loader, so it has no parameters to read; nothing "
                                "was sent. Write the firmware image made for this ESC with quorvex-cli "
                                "flash FILE.\n"
                              : "did not send a usable version and parameter reply; nothing was sent.\n");
    return kExitEscSilent;
}

int EngineRunner::OpenLink() {
    HidLibrary& hid = chosen_ ? *chosen_ : *backend_.hid;
    // Counted before the session starts, so that with no box, or with several and no choice made,
    // nothing is opened or sent.
    const std::uint32_t boxes = hid.GetNumHidDevices(kLinkVendorId, kLinkProductId);
    if (boxes == 0) {
        if (!options_.device.empty())
            err_ << "quorvex-cli: No link box is attached at " << options_.device
                 << "; quorvex-cli list shows the paths of those attached.\n";
        else
            err_ << "quorvex-cli: No link box is attached (USB id 10c4:8468); plug it in and try again.\n";
        return kExitNoLinkBox;
    }
    if (boxes > 1) {
        // Which one is meant is the user's to say: never one picked silently.
        err_ << "quorvex-cli: " << boxes << " link boxes are attached; choose one with --device PATH:\n";
        for (std::uint32_t i = 0; i < boxes; ++i) {
            std::string path;
            // A box whose path cannot be read is left out of the list, though the number printed
            // above includes it.
            if (hid.GetHidString(i, kLinkVendorId, kLinkProductId, kHidPathString, path) == kHidSuccess)
                err_ << "  " << path << '\n';
        }
        return kExitBadInput;
    }
    Start();
    const EngineState& st = session_->State();
    const bool ready = RunUntil([&] { return st.linkReady; }, kLinkWaitMs);
    if (Stopped()) return stopCode_;
    if (!ready) {
        // The causes are tested from the most specific to the least. A box closed after failing
        // also has LinkOpen() false, so the read and write failures must come before the plain
        // test for a closed link, or they would be reported as a box that cannot be opened.
        if (linkLost_ && boxUnplugged_)
            return ReportLinkLost("as it answered, before the ESC was read; plug it in again and try again.");
        if (hid.LastOpenBusy()) {
            err_ << "quorvex-cli: The link box cannot be opened: " << hid.LastOpenError()
                 << ". Only one program at a time may use it; close the other one or wait "
                    "until it is done, then try again.\n";
        } else if (!session_->LinkOpen() && !hid.LastOpenError().empty()) {
            err_ << "quorvex-cli: " << CannotOpenText(hid.LastOpenError()) << '\n';
        } else if (session_->LinkFailure() == Link::Failure::Read) {
            // Opened, maybe closed again for failing: the rule let it open.
            err_ << "quorvex-cli: " << ReadsFailText() << '\n';
        } else if (session_->LinkFailure() == Link::Failure::Write) {
            err_ << "quorvex-cli: " << SendsFailText() << '\n';
        } else if (!session_->LinkOpen()) {
            err_ << "quorvex-cli: " << CannotOpenText({}) << '\n';
        } else {
            // What remains is a box that is open and reported no failure, yet did not become ready
            // within kLinkWaitMs.
            err_ << "quorvex-cli: " << NoVersionText() << '\n';
        }
        return kExitNoLinkBox;
    }
    return kExitOk;
}

// Take before from reported().writeChecks ahead of sending: if it was 2, the wait ends at 3. Taken
// after the send, it could already include the read-back and the wait would time out.
bool EngineRunner::WaitForWriteCheck(int before, std::uint32_t timeoutMs) {
    return RunUntil([&] { return reported_.writeChecks > before; }, timeoutMs);
}

bool EngineRunner::WaitForParamRead(int before, std::uint32_t timeoutMs) {
    return RunUntil([&] { return reported_.paramReads > before; }, timeoutMs);
}

// Looks through the whole run, so one Yes is enough even if the same question was later answered
// No.
bool EngineRunner::AnsweredYes(Question question) const {
    return std::any_of(reported_.answers.begin(), reported_.answers.end(),
                       [&](const auto& answer) { return answer.first == question && answer.second; });
}

int EngineRunner::ReportLinkLost(const std::string& when) {
    if (!linkLost_) return kExitOk;
    if (boxUnplugged_)
        err_ << "quorvex-cli: The link box was unplugged " << when << '\n';
    else
        err_ << "quorvex-cli: "
             << (session_->LinkFailure() == Link::Failure::Read ? ReadsFailText() : SendsFailText())
             << '\n';
    return kExitNoLinkBox;
}

// Only a change from ready to not ready counts as a loss, so reports made before the box first
// answered do not. The first loss is kept: linkLost_ is not cleared when the link returns.
void EngineRunner::ConnectionChanged(bool linkReady, bool) {
    if (linkWasReady_ && !linkReady && !linkLost_) {
        linkLost_ = true;
        HidLibrary& hid = chosen_ ? *chosen_ : *backend_.hid;
        // Looked up at the moment of the loss, because the box may be plugged in again before the
        // message is written.
        boxUnplugged_ = hid.GetNumHidDevices(kLinkVendorId, kLinkProductId) == 0;
    }
    linkWasReady_ = linkReady;
}

void EngineRunner::ParamReplyRead(const ParamReply& read) {
    ++reported_.paramReads;
    reported_.params = read.set;
}
// Only the count is kept here; the comparison itself is read from the session's LastWriteCheck, as
// Stop does.
void EngineRunner::WriteChecked(const WriteCheck&) { ++reported_.writeChecks; }
void EngineRunner::UpdateProgress(int percent) { reported_.percent = percent; }
void EngineRunner::UpdateFinished(UpdateOutcome outcome) { reported_.updateEnd = outcome; }
void EngineRunner::CommandRefused(CommandResult reason) { reported_.refusals.push_back(reason); }
void EngineRunner::QuestionAnswered(Question question, bool yes) {
    reported_.answers.emplace_back(question, yes);
}


}  // namespace quorvex::cli
