// The controls that show the parameters, against the window's control
// table: every parameter in a control of its own of the right kind, under
// the caption of its row, and found again from the control.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "panel/dialog_template.h"
#include "panel/param_controls.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

const ControlSpec* TemplateControl(int id) {
    for (const ControlSpec& c : DialogTemplate())
        if (c.id == id) return &c;
    return nullptr;
}

bool Overlap(int a, int aLength, int b, int bLength) { return a < b + bLength && b < a + aLength; }

std::string Trace(std::uint8_t kind, const ParamSpec& spec) {
    return "kind " + std::to_string(kind) + " " + spec.name;
}

TEST(ParamControls, EachListParameterHasAListAndACaptionOfItsOwn) {
    std::set<int> lists, captions;
    for (const ParamList& list : ParamLists()) {
        SCOPED_TRACE(list.itemsKey);
        const ControlSpec* control = TemplateControl(ControlOf(list.id));
        const ControlSpec* caption = TemplateControl(CaptionOf(list.id));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(control->kind == ControlKind::DropList || control->kind == ControlKind::DropCombo);
        EXPECT_EQ(caption->kind, ControlKind::Label);
        // The caption stands right above its list.
        EXPECT_LT(caption->y, control->y);
        EXPECT_LE(control->y - caption->y, 15);
        EXPECT_TRUE(Overlap(caption->x, caption->width, control->x, control->width));
        EXPECT_TRUE(lists.insert(control->id).second);
        EXPECT_TRUE(captions.insert(caption->id).second);
        EXPECT_EQ(ParamShownIn(control->id), list.id);
        EXPECT_EQ(ParamShownIn(caption->id), std::nullopt);
    }
    // The battery type's text can be typed into.
    EXPECT_EQ(ControlOf(ParamId::BatteryType), ids::kBattTypeList);
}

// A number takes the place of its row's list, under that list's caption.
TEST(ParamControls, NumbersStandInTheirRowsField) {
    std::set<int> fields;
    for (const std::uint8_t kind : TableKinds()) {
        for (const ParamSpec& spec : ParamTable(kind)) {
            SCOPED_TRACE(Trace(kind, spec));
            EXPECT_EQ(FindParamByControl(kind, ControlOf(spec.id)), &spec);
            if (spec.form == ParamForm::List) {
                EXPECT_EQ(spec.row, spec.id);
                continue;
            }
            const ControlSpec* field = TemplateControl(ControlOf(spec.id));
            const ControlSpec* list = TemplateControl(ControlOf(spec.row));
            ASSERT_NE(field, nullptr);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(field->kind, ControlKind::Edit);
            EXPECT_EQ(CaptionOf(spec.id), 0);
            EXPECT_TRUE(Overlap(field->x, field->width, list->x, list->width));
            EXPECT_TRUE(Overlap(field->y, field->height, list->y, list->height));
            EXPECT_EQ(ParamShownIn(field->id), spec.id);
            fields.insert(field->id);
        }
    }
    EXPECT_EQ(fields, (std::set<int>{ids::kSpeedField, ids::kLowEndField, ids::kHighEndField}));
}

TEST(ParamControls, OtherControlsShowNoParameter) {
    for (const int id : {0, ids::kStatusField, ids::kCellsField, ids::kLowEndSpin, ids::kReadButton,
                         ids::kBattTypeLabel}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ParamShownIn(id), std::nullopt);
        EXPECT_EQ(FindParamByControl(ESC_MULTI, id), nullptr);
    }
    // A kind without the parameter finds none in its control.
    EXPECT_EQ(FindParamByControl(ESC_CAR, ids::kSpeedField), nullptr);
    EXPECT_EQ(FindParamByControl(ESC_AIR, ids::kBattTypeList), nullptr);
    EXPECT_EQ(FindParamByControl(0, ids::kBrakeList), nullptr);
}

}  // namespace
}  // namespace quorvex
