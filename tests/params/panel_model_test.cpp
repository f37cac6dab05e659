/*
 * Checks the control table that DialogTemplate() returns, then the PanelModel that starts from it.
 * The template tests look controls up by id through FindControl and compare positions, captions
 * and flags. The model tests each build their own PanelModel, write through its setters and read
 * the result back, so no state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <set>

#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "support/panel_model.h"

namespace quorvex {
namespace {

// The template's spec of id, or nullptr.
const ControlSpec* FindControl(int id) {
    // The returned pointer stays usable because DialogTemplate() gives the same storage on each
    // call; the address comparison in the first test relies on that too.
    for (const ControlSpec& c : DialogTemplate()) {
        if (c.id == id) return &c;
    }
    return nullptr;
}

TEST(DialogTemplate, IdsAreUniqueAndFindable) {
    std::set<int> seen;
    for (const ControlSpec& c : DialogTemplate()) {
        SCOPED_TRACE(c.id);
        // insert() reports false in second when the id was already there, so a duplicate id fails
        // here.
        EXPECT_TRUE(seen.insert(c.id).second);
        // Addresses are compared, not contents: with a repeated id the search would stop at the
        // earlier entry and give a different address.
        EXPECT_EQ(FindControl(c.id), &c);
        EXPECT_LE(c.x + c.width, kTemplateWidthUnits);
        EXPECT_LE(c.y + c.height, kTemplateHeightUnits);
        if (c.kind == ControlKind::SpinButton) {
            const ControlSpec* buddy = FindControl(c.buddy);
            // A fatal check, because the next lines dereference the buddy.
            ASSERT_NE(buddy, nullptr);
            EXPECT_EQ(buddy->kind, ControlKind::Edit);
            EXPECT_EQ(c.y, buddy->y);
        } else {
            // 0 stands for no buddy, so a control other than a spin button must carry it.
            EXPECT_EQ(c.buddy, 0);
        }
    }
    EXPECT_EQ(FindControl(4242), nullptr);
}

TEST(DialogTemplate, CaptionsAndFlagsAsBuilt) {
    struct Case {
        int id;
        const char* caption;
        bool visible, readOnly, digitsOnly;
    };
    const Case cases[] = {
        {ids::kDragBrakeLabel, "5.Percentage Drag Brake ", true, false, false},
        {ids::kThrottlePercentLabel, "8.Throttle Percent ", true, false, false},
        {ids::kCommandGroup, "ControlLer Command", true, false, false},
        {ids::kLampAnchor, "", false, false, false},
        {ids::kBecLabel, "12.BEC VOL", false, false, false},
        {ids::kBecList, "", false, false, false},
        {ids::kSpeedField, "", false, false, true},
        {ids::kCellsField, "", false, false, false},
        {ids::kKvField, "", false, false, true},
        {ids::kLowEndField, "", false, true, true},
        {ids::kHighEndField, "", false, true, true},
        {ids::kStatusField, "", true, true, false},
        {ids::kProgressBar, "", false, false, false},
        {ids::kLinkUpdateButton, "2 IN 1 Update", false, false, false},
        {ids::kMotorTimingList, "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ControlSpec* s = FindControl(c.id);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->caption, c.caption);
        EXPECT_EQ(s->visible, c.visible);
        EXPECT_EQ(s->readOnly, c.readOnly);
        EXPECT_EQ(s->digitsOnly, c.digitsOnly);
    }
    EXPECT_EQ(FindControl(ids::kBattTypeList)->kind, ControlKind::DropList);  // only its items
    EXPECT_EQ(FindControl(ids::kKvSpin)->buddy, ids::kKvField);
    EXPECT_EQ(FindControl(ids::kHighEndSpin)->buddy, ids::kHighEndField);
}

TEST(PanelModel, StartsFromTheTemplate) {
    PanelModel m;
    EXPECT_EQ(m.ControlRect(ids::kAdvancedGroup), (Rect{14, 320, 714, 410}));
    EXPECT_EQ(m.ControlRect(ids::kRunModeList), (Rect{382, 152, 714, 182}));
    EXPECT_EQ(m.Text(ids::kDragBrakeLabel), "5.Percentage Drag Brake ");
    EXPECT_FALSE(m.IsVisible(ids::kSpeedField));
    EXPECT_TRUE(m.IsEnabled(ids::kBrakeList));
    const Rect w = m.WindowRect();
    // The size has only a lower bound, but the position must centre the window on a 1920 by 1080
    // screen: a width of 920 would need left = 500.
    EXPECT_GT(w.Width(), 904);
    EXPECT_GT(w.Height(), 422);
    EXPECT_EQ(w.left, (1920 - w.Width()) / 2);
    EXPECT_EQ(w.top, (1080 - w.Height()) / 2);
    // Item -1 names the menu itself; items count from 0.
    EXPECT_EQ(m.MenuCaption(0, -1), "File");
    EXPECT_EQ(m.MenuCaption(0, 4), "Exit");
    EXPECT_EQ(m.MenuCaption(1, 0), "Restore Default Data");
    EXPECT_EQ(m.MenuCaption(2, 1), "About");
    EXPECT_TRUE(m.IsMenuItemPlain(ids::kCmdHelp));
    m.SetMenuChecked(ids::kCmdEnglish, true);
    EXPECT_FALSE(m.IsMenuItemPlain(ids::kCmdEnglish));
    EXPECT_TRUE(m.IsMenuChecked(ids::kCmdEnglish));
    // An unknown command is not plain either, so false does not prove that the item is checked.
    EXPECT_FALSE(m.IsMenuItemPlain(12345));
}

TEST(PanelModel, ListSelectionStaysWithinTheItems) {
    PanelModel m;
    for (const char* item : {"a", "b", "c"}) m.ListAppend(ids::kBrakeList, item);
    // The order matters: 3 comes right after 2, so a model that ignored a bad index would still
    // report 2 instead of -1. The closing 1 shows that selecting works again after the selection
    // was lost.
    const struct {
        int index, expected;
    } cases[] = {{0, 0}, {2, 2}, {3, -1}, {-1, -1}, {-7, -1}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        m.ListSelect(ids::kBrakeList, c.index);
        EXPECT_EQ(m.ListSelection(ids::kBrakeList), c.expected);
    }
    // With three items, index 3 is the first one past the end and reads as empty text.
    EXPECT_EQ(m.ListItem(ids::kBrakeList, 3), "");
    m.ListClear(ids::kBrakeList);
    EXPECT_EQ(m.ListCount(ids::kBrakeList), 0);
    EXPECT_EQ(m.ListSelection(ids::kBrakeList), -1);
}

TEST(PanelModel, ClearingAnEditableListClearsItsText) {
    PanelModel m;
    m.ListAppend(ids::kBattTypeList, "LiPo");
    // The text matches no item, so removing the items alone would leave it standing.
    m.SetText(ids::kBattTypeList, "typed");
    m.ListClear(ids::kBattTypeList);
    EXPECT_EQ(m.Text(ids::kBattTypeList), "");
}

TEST(PanelModel, UnknownIdsReadEmptyAndIgnoreWrites) {
    PanelModel m;
    m.SetText(9999, "x");
    m.ListAppend(9999, "x");
    m.ListSelect(9999, 0);
    m.SetVisible(9999, true);
    m.MoveControl(9999, {1, 2, 3, 4});
    // The reads come after the writes, so a write that created an entry for 9999 would show up
    // here.
    EXPECT_EQ(m.Text(9999), "");
    EXPECT_EQ(m.ListCount(9999), 0);
    EXPECT_EQ(m.ListSelection(9999), -1);
    EXPECT_FALSE(m.IsVisible(9999));
    EXPECT_EQ(m.ControlRect(9999), Rect{});
}

}  // namespace
}  // namespace quorvex
