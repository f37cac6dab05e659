/*
 * Drives a Session against the simulated box by hand. Every run method advances through FireNext,
 * which hands over device notices and then lets the scheduler pass the next due timer to Fire and
 * on to session.OnTimer. Frames sent on the way come back through the trace set in the constructor
 * and land in sent, stamped with tickStartMs_. UpdateFromFile and ImportFromFile learn their
 * result from an event subscriber that lives only for the call.
 */
#include "support/session_harness.h"
#include "support/test_platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quorvex::test {

namespace {

constexpr std::uint32_t kMaxWaitMs = 10000;  // longest gap between two timer fires looked for

}  // namespace

sim::EscConfig EscWithKind(std::uint8_t kind) {
    sim::EscConfig esc;
    esc.kind = kind;
    return esc;
}

SessionHarness::SessionHarness(const sim::EscConfig& esc)
    : SessionHarness(esc, std::string()) {}

SessionHarness::SessionHarness(const sim::EscConfig& esc, const std::string& folder)
    : box(clock, esc),
      hid(box),
      timers(clock),
      view(panel),
      host(&timers),
      session(hid, clock, timers, host, &box.Notifier()),
      presenter(session, view) {
    host.insideStep = [this] { return session.InTick(); };
    if (folder.empty()) folder_.emplace();
    temp_ = folder_ ? folder_->Path() : folder;
    const std::string language = temp_ + "/language.ini";
    // copy_file throws when its target exists, so a second harness over the same folder must skip
    // the copy.
    if (!std::filesystem::exists(language))
        std::filesystem::copy_file(std::string(QUORVEX_SOURCE_DIR) + "/language.ini", language);
    SetEnvironment("XDG_DATA_HOME", temp_ + "/data");
    session.SetTrace([this](bool outgoing, const std::uint8_t* bytes, std::uint32_t count) {
        if (outgoing) {
            sent.push_back({std::vector<std::uint8_t>(bytes, bytes + count), clock.NowMs(), tickStartMs_});
        }
    });
}

SessionHarness::~SessionHarness() {
    // sent is declared after session and so destroyed before it; a frame traced while the session
    // is being destroyed would otherwise go into a dead vector.
    session.SetTrace(nullptr);
}

void SessionHarness::Start() {
    SessionOptions options;
    options.baseFolder = temp_;
    options.language = startLanguage;
    session.Start(options);
}

bool SessionHarness::Connect(int maxEvents) {
    Start();
    return RunUntil([this] { return State().paramsLoaded && Step() == ExchangeStep::Polling; }, maxEvents);
}

void SessionHarness::Fire(int id) {
    firedTimers.push_back(id);
    // Taken before OnTimer, because a pause inside the tick moves the clock: a tick that begins at
    // 1000 and sends after a 50 ms pause records atMs 1050 and tickMs 1000.
    tickStartMs_ = clock.NowMs();
    session.OnTimer(id);
}

bool SessionHarness::FireNext() {
    session.PumpDeviceNotices();
    return timers.RunNext([this](int id) { Fire(id); }, kMaxWaitMs);
}

int SessionHarness::RunTicks(int n) {
    int fired = 0;
    while (fired < n && FireNext()) ++fired;
    return fired;
}

int SessionHarness::RunExchangeTicks(int n) {
    int ran = 0;
    // Link ticks come at most every 200 ms, so this bound is never the limit.
    for (int guard = 0; ran < n && guard < 100 * n + 100; ++guard) {
        const std::size_t before = firedTimers.size();
        if (!FireNext()) break;
        if (firedTimers.size() > before && firedTimers.back() == TIMER_EXCHANGE) ++ran;
    }
    return ran;
}

bool SessionHarness::RunUntil(const std::function<bool()>& pred, int maxEvents) {
    for (int i = 0; i < maxEvents; ++i) {
        if (pred()) return true;
        // No timer fired, but the device notices handed over just before may have made pred()
        // true.
        if (!FireNext()) return pred();
    }
    return pred();
}

bool SessionHarness::ExchangeAtRest() const {
    const EngineState& s = State();
    // A polling tick that took an answer leaves no silent poll counted (and
    // the ESC connected); right after it the next poll's answer is the one
    // report waiting.  While the exchange polls, TIMER_LINK is stopped.
    return s.exchangeStep == ExchangeStep::Polling && s.retryCount == 0 &&
           (s.paramsLoaded || s.escLoaderOnly) && !session.AwaitingAnswer() &&
           hid.PendingInjections() == 0 && box.PendingInputReports() <= 1 && !box.FaultPending();
}

int SessionHarness::RunTicksUntilRest(int n) {
    // The fired == 0 test lets one timer fire even from rest; FireNext stands last so that nothing
    // fires once n is used up or rest is reached.
    int fired = 0;
    while (fired < n && (fired == 0 || !ExchangeAtRest()) && FireNext()) ++fired;
    return fired;
}

const std::vector<std::uint8_t>& SessionHarness::LastSent() const {
    // The method returns a reference, so the empty case needs an object that outlives the call.
    static const std::vector<std::uint8_t> kNone;
    return sent.empty() ? kNone : sent.back().bytes;
}

std::string SessionHarness::WriteTempFile(const std::string& name,
                                          const std::vector<std::uint8_t>& bytes) const {
    const std::string path = TempPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

CommandResult SessionHarness::UpdateFromFile(const std::string& path) {
    struct Refusals final : SessionEvents {
        std::optional<CommandResult> reason;
        void CommandRefused(CommandResult refused) override { reason = refused; }
    } refusals;
    session.Subscribe(refusals);
    host.ChooseInNextDialog(path);
    session.EscUpdate();
    host.ChooseInNextDialog(std::nullopt);  // a refusal came before the dialog
    session.Unsubscribe(refusals);
    // A reported refusal decides the result; without one, UpdateUnderWay() tells Started from
    // NotNow.
    if (refusals.reason) return *refusals.reason;
    return session.UpdateUnderWay() ? CommandResult::Started : CommandResult::NotNow;
}

bool SessionHarness::ImportFromFile(const std::string& path) {
    struct Loaded final : SessionEvents {
        std::string path;
        void ParamFileLoaded(const std::string& loaded) override { path = loaded; }
    } loaded;
    session.Subscribe(loaded);
    host.ChooseInNextDialog(path);
    session.ImportData();
    host.ChooseInNextDialog(std::nullopt);
    // loaded lives on this stack frame, so the session must let go of it before the method
    // returns.
    session.Unsubscribe(loaded);
    return loaded.path == path;
}

}  // namespace quorvex::test
