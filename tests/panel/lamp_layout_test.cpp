#include <gtest/gtest.h>

#include <cstdlib>

#include "panel/control_ids.h"
#include "panel/lamp_layout.h"
#include "support/panel_model.h"

namespace quorvex {
namespace {

using namespace ids;

// Twice the distance of a rectangle's vertical centre from another's: no rounding.
int CentreOffset2(const Rect& a, const Rect& b) { return (a.top + a.bottom) - (b.top + b.bottom); }

TEST(LampLayout, EachLampStandsBesideItsLabel) {
    PanelModel view;
    const LampPlaces lamps = PlaceLamps(view);
    const Rect anchor = view.ControlRect(kLampAnchor);
    const Rect usbLabel = view.ControlRect(kUsbLampLabel);
    const Rect escLabel = view.ControlRect(kEscLampLabel);
    // Two pixels to a dialog unit: the labels are 18 pixels tall, the lamps 17.
    EXPECT_EQ(lamps.usb, (Rect{anchor.left, usbLabel.top, anchor.left + 17, usbLabel.top + 17}));
    EXPECT_EQ(lamps.esc, (Rect{anchor.left, escLabel.top, anchor.left + 17, escLabel.top + 17}));
    EXPECT_LE(std::abs(CentreOffset2(lamps.usb, usbLabel)), 1);
    EXPECT_LT(lamps.usb.right, usbLabel.left);
    EXPECT_EQ(lamps.both, (Rect{anchor.left, usbLabel.top, anchor.left + 17, escLabel.top + 17}));
}

TEST(LampLayout, LampsFollowTheirLabels) {
    PanelModel view;
    view.MoveControl(kEscLampLabel, {530, 100, 700, 130});  // a taller label further down
    const LampPlaces lamps = PlaceLamps(view);
    EXPECT_EQ(lamps.esc.Height(), 29);
    EXPECT_EQ(lamps.esc.Width(), 29);
    EXPECT_EQ(CentreOffset2(lamps.esc, {530, 100, 700, 130}), -1);
    EXPECT_EQ(lamps.both.bottom, lamps.esc.bottom);
    EXPECT_EQ(lamps.both.top, lamps.usb.top);
}

}  // namespace
}  // namespace quorvex
