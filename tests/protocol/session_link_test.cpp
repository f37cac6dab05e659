// The session's link handling over a scripted library: detection, the open
// tick with its connect report, device notices and teardown.
#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "protocol/session.h"
#include "protocol/timer_scheduler.h"
#include "sim/sim_link_box.h"
#include "support/recording_host.h"
#include "tests/link/fake_hid_library.h"

namespace quorvex {
namespace {

using test::FakeHidLibrary;

// Drives a Session by hand through a fake HID library, a manual clock and a notifier, so each
// timer tick and device notice happens exactly where a test puts it. Start looks for a box and
// starts TIMER_LINK; a tick of that timer opens the box and sends the connect report, and success
// stops it and starts TIMER_EXCHANGE. A failure leaves TIMER_LINK running for another try. Device
// notices enter through the notifier's queue or directly through OnDeviceChange, and the tests
// then compare the session's state with what the fakes recorded.
const std::vector<std::uint8_t> kConnectHead{0xFD, 0x43, 0x4F, 0x4E, 0x4E};  // FD "CONN"

// The member order matters: timers uses clock, host uses timers, and session refers to all of
// them. Session comes last so that it is built after the others and destroyed before them.
struct Rig {
    FakeHidLibrary hid;
    ManualClock clock;
    TimerScheduler timers{clock};
    test::RecordingHost host{&timers};
    sim::SimNotifier notifier;
    Session session{hid, clock, timers, host, &notifier};

    // An entry without a value stands for a listed box whose path cannot be read.
    explicit Rig(std::vector<std::optional<std::string>> boxes) { hid.boxes = std::move(boxes); }

    // Detection, then ticks of TIMER_LINK until the link opened (or n ticks).
    void StartAndOpen(int ticks = 1) {
        session.Start({});
        // Ticks are delivered directly, without moving the clock, so a timer's period can only be
        // checked, not waited for. The loop ends early once the session stops TIMER_LINK.
        for (int i = 0; i < ticks && timers.IsRunning(TIMER_LINK); ++i) session.OnTimer(TIMER_LINK);
    }
    // An open link alone is not enough, since a refused connect report leaves it open too. The
    // hand-over also needs TIMER_LINK stopped, the exchange timer at its period and the engine at
    // its first step.
    bool Connected() {
        return session.LinkOpen() && !timers.IsRunning(TIMER_LINK) &&
               timers.Period(TIMER_EXCHANGE) == kExchangePeriodMs &&
               session.State().exchangeStep == ExchangeStep::LinkIdent;
    }
};

// The boxes listed in another order between finding the box and opening
// it: the box opened by mistake never hears the connect report, and the
// next tick opens the one looked for.
TEST(OpenLinkTick, ABoxOpenedByMistakeGetsNoConnectReport) {
    Rig rig({"/dev/hidraw4", "/dev/hidraw9"});
    // Start remembers hidraw9, the last listed, at index 1. In this swapped order index 1 is
    // hidraw4, so the path must be compared again after opening.
    rig.hid.openListing = {"/dev/hidraw9", "/dev/hidraw4"};
    rig.StartAndOpen();
    EXPECT_EQ(rig.session.LinkPath(), "/dev/hidraw9");
    EXPECT_TRUE(rig.hid.controlReports.empty());
    EXPECT_FALSE(rig.session.LinkOpen());
    EXPECT_TRUE(rig.timers.IsRunning(TIMER_LINK));

    rig.hid.openListing.clear();
    rig.session.OnTimer(TIMER_LINK);
    EXPECT_TRUE(rig.Connected());
    ASSERT_EQ(rig.hid.controlReports.size(), 1u);
    EXPECT_EQ(rig.hid.openPath, "/dev/hidraw9");
}

TEST(StartLinkDetection, RemembersTheLastBoxAndStartsTheLinkTimer) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> boxes;
        bool registrationFails;
        std::string path;
    } cases[] = {
        {"no box", {}, false, ""},
        {"one box", {"/dev/hidraw4"}, false, "/dev/hidraw4"},
        {"two boxes: the last listed", {"/dev/hidraw4", "/dev/hidraw9"}, false, "/dev/hidraw9"},
        {"notices unavailable", {"/dev/hidraw4"}, true, "/dev/hidraw4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.boxes);
        rig.notifier.failRegister = c.registrationFails;
        rig.session.Start({});
        EXPECT_EQ(rig.session.LinkPath(), c.path);
        // The timer runs even when no box was found or notices are unavailable, so a later tick
        // can look again.
        EXPECT_EQ(rig.timers.Period(TIMER_LINK), 500u);
        EXPECT_FALSE(rig.timers.IsRunning(TIMER_EXCHANGE));
        EXPECT_EQ(rig.notifier.registered, !c.registrationFails);
        EXPECT_FALSE(rig.session.State().paramsLoaded);
        EXPECT_TRUE(rig.hid.opensAsked.empty()) << "opening waits for the first tick";
    }
}

TEST(OpenLinkTick, OpensSendsTheConnectReportAndHandsOverToTheEngine) {
    Rig rig({"/dev/hidraw4", "/dev/hidraw9"});
    rig.hid.reportLength = 65;
    rig.StartAndOpen();

    ASSERT_TRUE(rig.Connected());
    EXPECT_EQ(rig.hid.opensAsked, std::vector<std::uint32_t>{1}) << "the last listed box";
    EXPECT_EQ(rig.hid.openBuffersAsked, 512u);
    ASSERT_EQ(rig.hid.controlReports.size(), 1u);
    // The report fills the device's whole report length: 5 head bytes followed by 60 zeros make
    // 65.
    std::vector<std::uint8_t> expected(65, 0);
    std::copy(kConnectHead.begin(), kConnectHead.end(), expected.begin());
    EXPECT_EQ(rig.hid.controlReports[0], expected);
    ASSERT_TRUE(rig.hid.timeouts.has_value());
    EXPECT_EQ(*rig.hid.timeouts, std::make_pair(0u, 1000u));
    EXPECT_TRUE(rig.hid.interruptReports.empty()) << "nothing but the connect report is sent";
}

TEST(OpenLinkTick, FailuresLeaveTheLinkTimerRetrying) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> boxes;
        bool openSucceeds;
        std::uint16_t reportLength;
        HidStatus connectStatus;
        // True where the box itself opened and only the connect step failed, as with a report
        // length of 4, too short for the 5-byte head.
        bool linkOpen;  // after the tick
    } cases[] = {
        {"no box", {}, true, 65, kHidSuccess, false},
        {"path unreadable", {std::nullopt}, true, 65, kHidSuccess, false},
        {"open fails", {"/dev/hidraw4"}, false, 65, kHidSuccess, false},
        {"report length below 5", {"/dev/hidraw4"}, true, 4, kHidSuccess, true},
        {"connect refused", {"/dev/hidraw4"}, true, 65, kHidTransferFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.boxes);
        rig.hid.openSucceeds = c.openSucceeds;
        rig.hid.reportLength = c.reportLength;
        rig.hid.controlStatus = c.connectStatus;
        // Three ticks show that repeated failures do not stop the retries either.
        rig.StartAndOpen(3);
        EXPECT_EQ(rig.session.LinkOpen(), c.linkOpen);
        EXPECT_EQ(rig.timers.Period(TIMER_LINK), 500u);
        EXPECT_FALSE(rig.timers.IsRunning(TIMER_EXCHANGE));
        EXPECT_EQ(rig.session.State().exchangeStep, ExchangeStep::Idle);
        // The timeouts are set only once the connect report has gone through.
        EXPECT_FALSE(rig.hid.timeouts.has_value());
    }
}

TEST(OpenLinkTick, RefusedConnectIsRetriedOnAFreshlyOpenedLink) {
    Rig rig({"/dev/hidraw4"});
    rig.hid.controlStatus = kHidTransferFailed;
    rig.StartAndOpen();
    ASSERT_TRUE(rig.session.LinkOpen());

    rig.hid.controlStatus = kHidSuccess;
    rig.session.OnTimer(TIMER_LINK);
    EXPECT_EQ(rig.hid.closes, 1) << "the link left open is closed before reopening";
    EXPECT_EQ(rig.hid.opensAsked.size(), 2u);
    // The refused report is counted as well, so two means one attempt for each opening.
    EXPECT_EQ(rig.hid.controlReports.size(), 2u);
    EXPECT_TRUE(rig.Connected());
}

TEST(OpenLinkTick, PathDifferingInLetterCaseIsTheSameBox) {
    Rig rig({"/dev/hidraw9"});
    rig.session.Start({});
    // The box moves from index 0 to index 1 after detection, so an index kept from Start would
    // open hidraw4. The tick must find the path again, ignoring case.
    rig.hid.boxes = {"/dev/hidraw4", "/DEV/HIDRAW9"};
    rig.session.OnTimer(TIMER_LINK);
    EXPECT_TRUE(rig.Connected());
    EXPECT_EQ(rig.hid.opensAsked, std::vector<std::uint32_t>{1});
}

TEST(OnTimer, OtherIdsAreIgnored) {
    Rig rig({"/dev/hidraw4"});
    rig.session.Start({});
    rig.session.OnTimer(7);
    rig.session.OnTimer(-1);
    EXPECT_TRUE(rig.hid.opensAsked.empty());
    EXPECT_TRUE(rig.hid.readsAsked.empty());
}

// What a notice does, from the state it finds.
struct NoticeCase {
    const char* name;
    bool connected;              // link opened and handed to the engine before the notice
    std::vector<std::optional<std::string>> boxesAtNotice;
    DeviceNotice notice;
    // Expectations.
    bool linkOpen;
    // Empty once the session has forgotten its box, or when it never found one.
    std::string linkPath;
    std::uint32_t linkTimerPeriod;  // 0: not running
    bool exchangeRunning;
    // A repaint is expected only when an open link is lost.
    int repaints;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class DeviceNoticeTest : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(DeviceNoticeTest, FollowsPluggingWithoutDisturbingAnOpenLink) {
    const NoticeCase& c = GetParam();
    Rig rig({"/dev/hidraw4"});
    if (c.connected) {
        rig.StartAndOpen();
        ASSERT_TRUE(rig.Connected());
    } else {
        // Idle: no box at start, detection stopped as after an unplug.
        rig.hid.boxes.clear();
        rig.session.Start({});
        // Start runs TIMER_LINK even without a box; left running, its period of 500 would hide
        // whether the notice started detection.
        rig.timers.StopTimer(TIMER_LINK);
    }
    // The list must change before the notice is delivered, because an arrival makes the session
    // search it again.
    rig.hid.boxes = c.boxesAtNotice;
    rig.notifier.Post(c.notice);
    rig.session.PumpDeviceNotices();

    EXPECT_EQ(rig.session.LinkOpen(), c.linkOpen);
    EXPECT_EQ(rig.session.LinkPath(), c.linkPath);
    EXPECT_EQ(rig.timers.Period(TIMER_LINK), c.linkTimerPeriod);
    EXPECT_EQ(rig.timers.IsRunning(TIMER_EXCHANGE), c.exchangeRunning);
    EXPECT_EQ(rig.host.repaints, c.repaints);
    // Whatever closed the link, nothing read from the old ESC may still count as current.
    if (!c.linkOpen) {
        EXPECT_FALSE(rig.session.State().linkReady);
        EXPECT_FALSE(rig.session.State().escConnected);
        EXPECT_FALSE(rig.session.State().paramsLoaded);
    }
    if (c.connected && c.linkOpen) {
        EXPECT_EQ(rig.hid.opensAsked.size(), 1u) << "the open link is left alone";
        EXPECT_EQ(rig.session.State().exchangeStep, ExchangeStep::LinkIdent);
    }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceNoticeTest,
    ::testing::Values(
        NoticeCase{"RemovalOfTheOpenBox", true, {}, {DeviceEvent::Removal, "/dev/hidraw4"},
                   false, "", 0, false, 1},
        NoticeCase{"RemovalOfTheOpenBoxOtherCase", true, {}, {DeviceEvent::Removal, "/DEV/HIDRAW4"},
                   false, "", 0, false, 1},
        NoticeCase{"RemovalOfAnotherDevice", true, {"/dev/hidraw4"},
                   {DeviceEvent::Removal, "/dev/hidraw2"}, true, "/dev/hidraw4", 0, true, 0},
        NoticeCase{"RemovalWithNoLinkOpen", false, {}, {DeviceEvent::Removal, "/dev/hidraw4"},
                   false, "", 0, false, 0},
        NoticeCase{"ArrivalOfABox", false, {"/dev/hidraw6"}, {DeviceEvent::Arrival, "/dev/hidraw6"},
                   false, "/dev/hidraw6", 200, false, 0},
        NoticeCase{"ArrivalOfAnotherDeviceWithNoBox", false, {}, {DeviceEvent::Arrival, "/dev/hidraw2"},
                   false, "", 0, false, 0},
        NoticeCase{"ArrivalWhileTheLinkIsOpen", true, {"/dev/hidraw4", "/dev/hidraw6"},
                   {DeviceEvent::Arrival, "/dev/hidraw6"}, true, "/dev/hidraw4", 0, true, 0}),
    [](const ::testing::TestParamInfo<NoticeCase>& param) { return std::string(param.param.name); });

TEST(DeviceNotice, ArrivalWhileAnOpenedBoxRefusesToConnectRestartsDetection) {
    Rig rig({"/dev/hidraw4"});
    rig.hid.controlStatus = kHidTransferFailed;
    rig.StartAndOpen();
    ASSERT_TRUE(rig.session.LinkOpen());

    rig.hid.boxes = {"/dev/hidraw4", "/dev/hidraw6"};
    // The link is open but not connected, so this arrival is not ignored as it is with a working
    // link. Detection takes the last listed box, and the period drops from 500 to 200.
    rig.session.OnDeviceChange({DeviceEvent::Arrival, "/dev/hidraw6"});
    EXPECT_EQ(rig.session.LinkPath(), "/dev/hidraw6");
    EXPECT_EQ(rig.timers.Period(TIMER_LINK), 200u);
}

TEST(DeviceNotice, UnplugAndReplugReopensWithTheEngineAtStepOne) {
    Rig rig({"/dev/hidraw4"});
    rig.StartAndOpen();
    ASSERT_TRUE(rig.Connected());
    rig.hid.boxes.clear();
    rig.session.OnDeviceChange({DeviceEvent::Removal, "/dev/hidraw4"});
    ASSERT_FALSE(rig.session.LinkOpen());

    rig.hid.boxes = {"/dev/hidraw5"};
    rig.session.OnDeviceChange({DeviceEvent::Arrival, "/dev/hidraw5"});
    ASSERT_EQ(rig.timers.Period(TIMER_LINK), 200u);
    rig.session.OnTimer(TIMER_LINK);
    EXPECT_TRUE(rig.Connected());
    EXPECT_EQ(rig.hid.openPath, "/dev/hidraw5");
    // One connect report for each opening: the first box's and the replugged one's.
    EXPECT_EQ(rig.hid.controlReports.size(), 2u);
}

TEST(DeviceNotice, FailedRegistrationFollowsNoPluggingButOpensTheBoxFoundAtStart) {
    Rig rig({"/dev/hidraw4"});
    // Set before StartAndOpen because Start is what registers for notices.
    rig.notifier.failRegister = true;
    rig.StartAndOpen();
    ASSERT_TRUE(rig.Connected());

    rig.hid.boxes.clear();
    rig.notifier.Post({DeviceEvent::Removal, "/dev/hidraw4"});
    rig.session.PumpDeviceNotices();
    // The removal never reaches the session, so the link stays open although the box is gone from
    // the list.
    EXPECT_TRUE(rig.session.LinkOpen());
    EXPECT_EQ(rig.session.LinkPath(), "/dev/hidraw4");
    EXPECT_EQ(rig.host.repaints, 0);
}

TEST(Shutdown, StopsTimersClosesTheLinkAndUnregisters) {
    Rig rig({"/dev/hidraw4"});
    rig.StartAndOpen();
    ASSERT_TRUE(rig.Connected());
    rig.session.Shutdown();
    EXPECT_FALSE(rig.timers.IsRunning(TIMER_EXCHANGE));
    EXPECT_FALSE(rig.timers.IsRunning(TIMER_LINK));
    EXPECT_FALSE(rig.hid.open);
    EXPECT_FALSE(rig.session.LinkOpen());
    EXPECT_FALSE(rig.notifier.registered);
    rig.session.Shutdown();  // twice is harmless
    // Counted over both calls: the second finds the link already closed and must not close it
    // again.
    EXPECT_EQ(rig.hid.closes, 1);
}

}  // namespace
}  // namespace quorvex
