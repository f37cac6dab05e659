// The names the presenter gives the window's parts through ControlView, as
// any window built on it (the Qt one, the Windows one) shows them: the
// captions a kind puts above its lists and fields, the lamps' states as the
// link comes and goes, in the window's language.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/presenter/access_names.h"
#include "panel/control_ids.h"
#include "support/session_harness.h"

namespace quorvex {
namespace {

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    return text;
}

struct NamesRig {
    explicit NamesRig(std::uint8_t kind)
        : h(Config(kind)),
          names(h.session, h.view, [this](WindowPart part, const std::string& name) { parts[part] = name; }) {}
    static sim::EscConfig Config(std::uint8_t kind) {
        sim::EscConfig esc;
        esc.kind = kind;
        return esc;
    }
    test::SessionHarness h;
    std::map<WindowPart, std::string> parts;
    AccessNames names;
};

TEST(AccessNames, ListsAndFieldsTakeTheCaptionsOfTheirKind) {
    const struct {
        std::uint8_t kind;
        int control;
        int label;
    } cases[] = {
        {2, ids::kBrakeList, ids::kBrakeLabel},
        {2, ids::kBattTypeList, ids::kBattTypeLabel},
        {1, ids::kSpeedField, ids::kThrottlePercentLabel},  // in Throttle Percent's place
        {1, ids::kKvField, ids::kKvLabel},
        {5, ids::kLowEndField, ids::kMotorDirLabel},        // in Motor Rotation's place
        {5, ids::kHighEndField, ids::kNeutralLabel},
        {3, ids::kTurboDelayList, ids::kTurboDelayLabel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.control));
        NamesRig rig(c.kind);
        ASSERT_TRUE(rig.h.Connect());
        const std::string caption = Trimmed(rig.h.panel.Text(c.label));
        ASSERT_FALSE(caption.empty());
        EXPECT_EQ(rig.h.panel.AccessibleName(c.control), caption);
    }
}

TEST(AccessNames, TheLampsSayTheirStateInTheWindowsLanguage) {
    NamesRig rig(2);
    rig.h.Start();
    EXPECT_EQ(rig.parts[WindowPart::UsbLamp], "USB Device: not connected");
    EXPECT_EQ(rig.parts[WindowPart::EscLamp], "ESC Device: not connected");
    EXPECT_EQ(rig.parts[WindowPart::OutcomeStrip], "Last outcome");
    ASSERT_TRUE(rig.h.RunUntil([&] { return rig.h.State().paramsLoaded; }));
    EXPECT_EQ(rig.parts[WindowPart::UsbLamp], "USB Device: connected");
    EXPECT_EQ(rig.parts[WindowPart::EscLamp], "ESC Device: connected");
    EXPECT_EQ(rig.h.panel.AccessibleName(ids::kEscVersionField), "ESC version");
    EXPECT_EQ(rig.h.panel.AccessibleName(ids::kStatusField), "Command status");

    rig.h.session.ChooseLanguage(1);
    EXPECT_EQ(rig.parts[WindowPart::EscLamp], "电调设备：已连接");
    EXPECT_EQ(rig.parts[WindowPart::OutcomeStrip], "最近结果");
    EXPECT_EQ(rig.h.panel.AccessibleName(ids::kLinkVersionField), "二合一版本");
    rig.h.box.DetachEsc();
    ASSERT_TRUE(rig.h.RunUntil([&] { return !rig.h.State().escConnected; }));
    EXPECT_EQ(rig.parts[WindowPart::EscLamp], "电调设备：未连接");
    EXPECT_EQ(rig.parts[WindowPart::UsbLamp], "USB 设备：已连接");
}

}  // namespace
}  // namespace quorvex
