// A whole Session wired to a simulated link box with ESC, on a manual clock,
// for session-level tests.  Typical use:
//
//     SessionHarness h;                 // or SessionHarness h(EscWithKind(3));
//     ASSERT_TRUE(h.Connect());         // start-up, then run until parameters are read
//     h.presenter.SendSetting();
//     h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; });
//     EXPECT_EQ(h.box.EscState().paramWrites.size(), 1u);
//
// Nothing runs by itself: timers fire only inside RunTicks / RunExchangeTicks /
// RunUntil, each fire preceded by the handing over of pending device notices
// (unplug, replug).  The clock moves only to the next due timer or when the
// session pauses.  hid.InjectInput(bytes) puts bytes in front of the next
// read.  Every frame the session hands to the link is in `sent`.
// The session reads a private copy of the repository's language.ini, and
// XDG_DATA_HOME points into the harness's temporary folder (update backups).
// A harness may instead work in a folder it is given, which it leaves behind:
// a fuzzer runs many harnesses one after another over one folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/presenter/window_presenter.h"
#include "i18n/language_file.h"
#include "link/clock.h"
#include "support/panel_model.h"
#include "protocol/session.h"
#include "protocol/timer_scheduler.h"
#include "sim/sim_link_box.h"
#include "support/step_names.h"
#include "support/temp_folder.h"
#include "support/hid_tap.h"
#include "support/recording_host.h"
#include "support/recording_view.h"

namespace quorvex::test {

// An ESC of the given kind with the simulator's other defaults.
sim::EscConfig EscWithKind(std::uint8_t kind);

struct SentFrame {
    std::vector<std::uint8_t> bytes;
    std::uint32_t atMs = 0;  // clock when the frame was handed to the link
    std::uint32_t tickMs = 0;  // clock when the timer tick that sent it began
};

class SessionHarness {
public:
    explicit SessionHarness(const sim::EscConfig& esc = {});
    // Works in folder, which outlives the harness; the language file is
    // copied there unless it is there already.
    SessionHarness(const sim::EscConfig& esc, const std::string& folder);
    ~SessionHarness();
    SessionHarness(const SessionHarness&) = delete;
    SessionHarness& operator=(const SessionHarness&) = delete;

    // Members in construction order; tests use them directly.
    ManualClock clock;
    sim::SimLinkBox box;
    HidTap hid;           // the session's library: the box, plus injected late input
    TimerScheduler timers;
    PanelModel panel;     // the controls' state
    RecordingView view;   // what the presenter writes through (logs texts and fills)
    RecordingHost host;
    Session session;
    WindowPresenter presenter;  // paints what the session reports on view, as the window's does

    // Starts the session as the window does, with the language file of the
    // temporary folder, or with startLanguage when set.
    void Start();
    // Start, then run until the parameters are loaded and the engine polls;
    // false when that did not happen within maxEvents timer fires.
    bool Connect(int maxEvents = 2000);

    // Fires the next n timer events (either timer); returns how many fired
    // (fewer when no timer runs any more).
    int RunTicks(int n);
    // Fires timers until n ticks of TIMER_EXCHANGE ran; returns how many ran.
    int RunExchangeTicks(int n);
    // Fires timers until pred() holds (checked before each fire); false when
    // maxEvents fired or no timer runs and pred() still fails.
    bool RunUntil(const std::function<bool()>& pred, int maxEvents = 5000);

    // Whether the exchange is at rest: polling an ESC that answered the
    // last poll, whose parameters (or loader) are known, with nothing else
    // waiting to be read or injected, no fault of the box's script to come
    // and no request open.  From here on every tick is the same poll and
    // the same answer until something from outside (a command, injected
    // bytes, a plug) comes; only the clock and the ESC's poll count move.
    bool ExchangeAtRest() const;
    // Fires up to n timer events, at least one, and stops early once the
    // exchange is at rest; returns how many fired.  A fuzzer lets time pass
    // with it without paying for polls that cannot lead anywhere.
    int RunTicksUntilRest(int n);

    // Shortcuts.
    ExchangeStep Step() const { return session.State().exchangeStep; }
    // Whether a firmware update is under way and in step s.
    bool InUpdateStep(UpdateStep s) const { return session.UpdateUnderWay() && session.Update().step == s; }
    const EngineState& State() const { return session.State(); }
    std::string Text(const std::string& key) { return session.LanguageText(key); }
    const std::vector<std::uint8_t>& LastSent() const;  // empty when nothing was sent
    void ClearSent() { sent.clear(); }
    std::uint32_t TickStartMs() const { return tickStartMs_; }  // clock when the last tick began

    // The harness's temporary folder (removed with the harness) and a file in it.
    const std::string& TempFolder() const { return temp_; }
    std::string TempPath(const std::string& name) const { return temp_ + "/" + name; }
    // Writes bytes to TempPath(name) and returns its path.
    std::string WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // ESC Update with path chosen in its file dialog, as the user starts one:
    // Started when the update is under way, else the refusal the session reported.
    CommandResult UpdateFromFile(const std::string& path);
    // Import Data with path chosen in its file dialog; true when the file
    // was read whole and its positions reported.
    bool ImportFromFile(const std::string& path);

    // A language file already read that Start hands to the session: the
    // harnesses of one fuzzer share one parse of the file.
    std::optional<LanguageFile> startLanguage;

    std::vector<SentFrame> sent;
    std::vector<int> firedTimers;  // ids of every timer fired, oldest first

private:
    void Fire(int id);
    bool FireNext();
    std::optional<quorvex::test::TempFolder> folder_;  // removed with the harness, when its own
    std::string temp_;
    std::uint32_t tickStartMs_ = 0;
};

}  // namespace quorvex::test
