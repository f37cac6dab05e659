// The template's panel reads as one grid: every caption stands at its
// list's left edge a fixed step above it, lists of one row are equally tall,
// the fields that take a list's place take its rectangle, the header's group
// boxes start at one height and the grid reaches the header's right edge.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "panel/control_ids.h"
#include "panel/dialog_template.h"

namespace quorvex {
namespace {

using namespace ids;

const ControlSpec& Spec(int id) {
    static const std::map<int, const ControlSpec*> byId = [] {
        std::map<int, const ControlSpec*> m;
        for (const ControlSpec& c : DialogTemplate()) m[c.id] = &c;
        return m;
    }();
    return *byId.at(id);
}

struct Pair {
    int caption;
    int control;
};
// Each caption with the list or field it names.
const Pair kPairs[] = {
    {kMotorTimingLabel, kMotorTimingList}, {kStartAccLabel, kStartAccList},
    {kRunModeLabel, kRunModeList},         {kBrakeLabel, kBrakeList},
    {kDragBrakeLabel, kDragBrakeList},     {kCutoffLabel, kCutoffList},
    {kThrottleLimitLabel, kThrottleLimitList}, {kThrottlePercentLabel, kThrottlePercentList},
    {kMotorDirLabel, kMotorDirList},       {kNeutralLabel, kNeutralList},
    {kBattTypeLabel, kBattTypeList},       {kBecLabel, kBecList},
    {kTurboTimingLabel, kTurboTimingList}, {kBoostRpmLabel, kBoostRpmList},
    {kTurboDelayLabel, kTurboDelayList},   {kCellsLabel, kCellsField},
    {kPoleLabel, kPoleField},              {kKvLabel, kKvField},
    {kGearLabel, kGearField},              {kPinionLabel, kPinionField},
};

TEST(TemplateAlignment, CaptionsStandAtTheirListsLeftEdgeOneStepAbove) {
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.caption);
        const ControlSpec& caption = Spec(p.caption);
        const ControlSpec& control = Spec(p.control);
        EXPECT_EQ(caption.x, control.x);
        EXPECT_EQ(control.y - caption.y, 12);
        EXPECT_GE(caption.width, control.width);  // a caption has at least its list's room
    }
}

// The lists, the turbo group's among them, stand in four columns: a caption
// a unit or two out of line shows as a fifth.
TEST(TemplateAlignment, ListsStandInFourColumns) {
    std::set<int> lefts;
    for (const ControlSpec& c : DialogTemplate())
        if (c.kind == ControlKind::DropList || c.kind == ControlKind::DropCombo) lefts.insert(c.x);
    EXPECT_EQ(lefts.size(), 4u);
}

TEST(TemplateAlignment, ControlsOfOneRowShareTopAndHeight) {
    std::map<int, std::vector<const ControlSpec*>> rows;  // by top
    for (const Pair& p : kPairs) rows[Spec(p.control).y].push_back(&Spec(p.control));
    for (const auto& [top, row] : rows) {
        SCOPED_TRACE(top);
        for (const ControlSpec* c : row) EXPECT_EQ(c->height, row.front()->height) << c->id;
    }
    // Each caption row shares its top as well: no caption out of line.
    std::map<int, int> captionTopOfRow;
    for (const Pair& p : kPairs) {
        const int row = Spec(p.control).y;
        const auto [it, fresh] = captionTopOfRow.emplace(row, Spec(p.caption).y);
        if (!fresh) {
            EXPECT_EQ(Spec(p.caption).y, it->second) << p.caption;
        }
    }
}

TEST(TemplateAlignment, FieldsTakeTheirListsPlace) {
    const Pair places[] = {{kThrottlePercentList, kSpeedField},
                           {kMotorDirList, kLowEndField},
                           {kNeutralList, kHighEndField},
                           {kBattTypeList, kBecList}};
    for (const auto& [list, field] : places) {
        SCOPED_TRACE(field);
        const ControlSpec& l = Spec(list);
        const ControlSpec& f = Spec(field);
        EXPECT_EQ(std::vector<int>({f.x, f.y, f.width, f.height}), std::vector<int>({l.x, l.y, l.width, l.height}));
    }
}

TEST(TemplateAlignment, HeaderGroupsAlignedAndTheGridReachesTheirRightEdge) {
    const ControlSpec& version = Spec(kVersionGroup);
    const ControlSpec& status = Spec(kStatusGroup);
    EXPECT_EQ(version.y, status.y);
    EXPECT_EQ(version.height, status.height);
    EXPECT_EQ(Spec(kCommandGroup).y, status.y);
    const int right = status.x + status.width;
    for (int id : {kRunModeList, kThrottleLimitList, kBattTypeList}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Spec(id).x + Spec(id).width, right);
    }
    EXPECT_EQ(Spec(kAdvancedGroup).x + Spec(kAdvancedGroup).width, right);
    // The command group stands right of the grid, inside the client area.
    EXPECT_GT(Spec(kCommandGroup).x, right);
    EXPECT_LE(Spec(kCommandGroup).x + Spec(kCommandGroup).width, kTemplateWidthUnits);
}

}  // namespace
}  // namespace quorvex
