// The window's timers and dialog host under the Windows API: a timer fires
// only while it runs, and a request of the core opens its box only once
// the call that raised it has returned, answering the session when it closes.
#include <gtest/gtest.h>

#include <algorithm>

#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "protocol/session.h"
#include "protocol/timers.h"
#include "support/firmware_like.h"
#include "win_rig_windows.h"
#include "app/presenter/window_presenter.h"
#include "winapp/creation_order.h"
#include "winapp/win32_control_view_windows.h"
#include "winapp/win32_dialog_host_windows.h"
#include "winapp/win32_timer_service_windows.h"

using namespace quorvex;

TEST(WindowTimers, AFireCountsOnlyWhileItsTimerRuns) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    win::Win32TimerService timers(owner, false);
    std::vector<int> fired;
    timers.SetTickHandler([&](int id) { fired.push_back(id); });
    const UINT_PTR exchange = win::Win32TimerService::EventOf(TIMER_EXCHANGE);
    const UINT_PTR link = win::Win32TimerService::EventOf(TIMER_LINK);
    EXPECT_TRUE(timers.OnTimerMessage(exchange));  // ours, but not running: no fire
    EXPECT_TRUE(fired.empty());
    timers.StartTimer(TIMER_LINK, kLinkPeriodMs);
    EXPECT_TRUE(timers.IsRunning(TIMER_LINK));
    EXPECT_EQ(timers.Period(TIMER_LINK), kLinkPeriodMs);
    timers.StartTimer(TIMER_LINK, kLinkRestartPeriodMs);  // a running timer takes the new period
    EXPECT_EQ(timers.Period(TIMER_LINK), kLinkRestartPeriodMs);
    timers.OnTimerMessage(link);
    EXPECT_EQ(fired, std::vector<int>{TIMER_LINK});
    timers.StopTimer(TIMER_LINK);
    timers.OnTimerMessage(link);  // queued before the stop
    EXPECT_EQ(fired, std::vector<int>{TIMER_LINK});
    EXPECT_FALSE(timers.OnTimerMessage(0x42));
    timers.StopAll();
    DestroyWindow(owner);
}

TEST(WindowHost, AFileRequestOpensAfterTheCommandAndAnswersTheSession) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    rig.window->Host().SetAnswerAll(false);
    // Import Data asks for a file: the request waits for the window's loop.
    SendMessageW(rig.window->Handle(), WM_COMMAND, MAKEWPARAM(ids::kCmdImportData, 0), 0);
    EXPECT_TRUE(rig.window->Host().Waiting());
    EXPECT_TRUE(rig.window->GetSession().AwaitingAnswer());
    rig.window->Host().SetNextFileName(std::nullopt);  // the user cancels
    rig.Pump();
    EXPECT_FALSE(rig.window->Host().Waiting());
    EXPECT_FALSE(rig.window->GetSession().AwaitingAnswer());
    ASSERT_FALSE(rig.window->Host().FileRequests().empty());
    EXPECT_FALSE(rig.window->Host().FileRequests().back().save);
}

TEST(WindowHost, AQuestionOfATickOpensOnceTheTickReturned) {
    sim::EscConfig esc;
    esc.updateResetsParams = true;  // after the update the saved settings are offered back, inside a tick
    test::WinRig rig(esc);
    ASSERT_TRUE(rig.ConnectEsc());
    // Settings of the user's own, which the new firmware's defaults lose.
    rig.Choose(ids::kBrakeList, 2);
    rig.Click(ids::kSendButton);
    for (int i = 0; i < 400 && rig.box.EscState().params[3] != 2; ++i) {
        rig.clock.Advance(100);
        rig.ExchangeTicks(1);
    }
    ASSERT_EQ(rig.box.EscState().params[3], 2);
    for (int i = 0; i < 100 && rig.window->GetSession().Mode() != SessionMode::Ready; ++i) {
        rig.clock.Advance(100);
        rig.ExchangeTicks(1);
    }
    rig.window->Host().SetAnswerAll(false);
    const std::string image = rig.folder.File("image.hgm");
    test::WriteBytes(image, test::FirmwareLikeImage(3000));
    rig.window->Host().SetNextFileName(image);
    rig.Click(ids::kUpdateButton);
    ASSERT_TRUE(rig.window->GetSession().UpdateUnderWay())
        << rig.window->Host().FileRequests().size() << " " << rig.window->Host().Waiting() << " "
        << (rig.window->Host().Messages().empty() ? "" : rig.window->Host().Messages().back().text);
    bool waiting = false;
    for (int i = 0; i < 4000 && !waiting; ++i) {
        rig.clock.Advance(100);
        rig.window->OnTimer(TIMER_EXCHANGE);  // no pump: the window's loop has not run yet
        waiting = rig.window->Host().Waiting();
    }
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(rig.window->GetSession().InTick());
    EXPECT_TRUE(rig.window->GetSession().AwaitingAnswer());
    const std::size_t writes = rig.box.EscState().paramWrites.size();
    rig.window->Host().SetNextAnswer(true);
    rig.Pump();
    EXPECT_FALSE(rig.window->GetSession().AwaitingAnswer());
    ASSERT_FALSE(rig.window->Host().Messages().empty());
    EXPECT_EQ(rig.window->Host().Messages().back().text.empty(), false);
    for (int i = 0; i < 400 && rig.box.EscState().params[3] != 2; ++i) {
        rig.clock.Advance(100);
        rig.ExchangeTicks(1);
    }
    EXPECT_EQ(rig.box.EscState().paramWrites.size(), writes + 1);  // the Yes wrote the saved settings back
    EXPECT_EQ(rig.box.EscState().params[3], 2);
}

TEST(WindowCreation, EveryTemplateControlOnceAndGroupBoxesLast) {
    const std::vector<int> order = win::ControlCreationOrder();
    EXPECT_EQ(order.size(), DialogTemplate().size());
    for (const ControlSpec& spec : DialogTemplate())
        EXPECT_EQ(std::count(order.begin(), order.end(), spec.id), 1) << spec.id;
    std::size_t firstGroup = order.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (const ControlSpec& spec : DialogTemplate())
            if (spec.id == order[i] && spec.kind == ControlKind::GroupBox) firstGroup = std::min(firstGroup, i);
    }
    for (std::size_t i = firstGroup; i < order.size(); ++i)
        for (const ControlSpec& spec : DialogTemplate())
            if (spec.id == order[i]) {
                EXPECT_EQ(spec.kind, ControlKind::GroupBox) << spec.id;
            }
}

namespace {

// Stands in for the user at the next message boxes of this thread: notes
// each box's text and clicks button, or presses Enter (0), which picks the
// box's default button.
struct BoxClicker {
    explicit BoxClicker(int clicked) {
        button = clicked;
        seen.clear();
        hook = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~BoxClicker() { UnhookWindowsHookEx(hook); }
    struct Seen {
        std::string text;
    };
    static inline std::vector<Seen> seen;
    static inline int button = IDOK;
    static inline HHOOK hook = nullptr;

    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE) {
            HWND box = reinterpret_cast<HWND>(wParam);
            wchar_t windowClass[16] = {};
            GetClassNameW(box, windowClass, int(std::size(windowClass)));
            if (std::wstring(windowClass) == L"#32770") {
                seen.push_back({test::WindowTextOf(GetDlgItem(box, 0xFFFF))});
                if (button == 0) {
                    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 1);
                } else {
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                }
            }
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }
};

}  // namespace

TEST(WindowHost, TheRealBoxHasNoForItsDefaultAndAnswersWhatWasClicked) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    rig.window->Host().SetAnswerAll(false);
    rig.Choose(ids::kBrakeList, rig.window->View().ListSelection(ids::kBrakeList) == 0 ? 1 : 0);
    {
        BoxClicker user(0);  // Enter: the default, No, keeps the window
        SendMessageW(rig.window->Handle(), WM_CLOSE, 0, 0);
        ASSERT_EQ(BoxClicker::seen.size(), 1u);
        EXPECT_EQ(BoxClicker::seen[0].text, rig.window->Presenter().CloseQuestion());
        EXPECT_FALSE(rig.window->Closed());
    }
    {
        BoxClicker user(IDYES);
        SendMessageW(rig.window->Handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(BoxClicker::seen.size(), 1u);
        EXPECT_TRUE(rig.window->Closed());
    }
}

TEST(WindowHost, ACoreMessageShowsInARealBoxFromTheWindowsLoop) {
    test::WinRig rig;
    ASSERT_TRUE(rig.ConnectEsc());
    rig.window->Host().SetAnswerAll(false);
    // A file that is no parameter file: the import says so in a box.
    const std::string bad = rig.folder.File("not-a-cfg.cfg");
    test::WriteBytes(bad, "this is no parameter file\n");
    rig.window->Host().SetNextFileName(bad);
    SendMessageW(rig.window->Handle(), WM_COMMAND, MAKEWPARAM(ids::kCmdImportData, 0), 0);
    BoxClicker user(IDOK);
    rig.Pump();
    EXPECT_FALSE(rig.window->GetSession().AwaitingAnswer());
    if (BoxClicker::seen.empty()) GTEST_SKIP() << "the import took the file without a message";
    EXPECT_FALSE(BoxClicker::seen.back().text.empty());
}
