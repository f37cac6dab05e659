// The parameter table against the wire, the language file, the .cfg file and
// the window's spin ranges: every reader of the table sees the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "base/frames.h"
#include "files/param_file.h"
#include "i18n/language_file.h"
#include "panel/control_ids.h"
#include "panel/gearing_panel.h"
#include "panel/param_controls.h"
#include "params/gearing.h"
#include "params/panel_model.h"
#include "params/param_codec.h"
#include "params/param_table.h"

namespace quorvex {
namespace {

using namespace ids;

std::string Trace(std::uint8_t kind, const ParamSpec& spec) {
    return "kind " + std::to_string(kind) + " " + spec.name;
}

TEST(ParamTable, NamesAreUniqueAndPlain) {
    for (const std::uint8_t kind : TableKinds()) {
        std::set<std::string> names;
        for (const ParamSpec& spec : ParamTable(kind)) {
            SCOPED_TRACE(Trace(kind, spec));
            const std::string name = spec.name;
            ASSERT_FALSE(name.empty());
            // Typed on a command line and kept in documents: lower case, digits, '-'.
            EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
                return std::islower(static_cast<unsigned char>(c)) ||
                       std::isdigit(static_cast<unsigned char>(c)) || c == '-';
            }));
            EXPECT_TRUE(names.insert(name).second) << "twice";
            EXPECT_EQ(FindParamByName(kind, name), &spec);
            EXPECT_EQ(FindParam(kind, spec.id), &spec);
            EXPECT_EQ(FindParamByControl(kind, ControlOf(spec.id)), &spec);
        }
    }
    EXPECT_TRUE(ParamTable(0).empty());
    EXPECT_TRUE(ParamTable(6).empty());
}

// The rows cover each byte of the kind's reply once, in reply-byte order.
TEST(ParamTable, RowsCoverTheReplyOnce) {
    for (const std::uint8_t kind : TableKinds()) {
        SCOPED_TRACE(static_cast<int>(kind));
        int next = 0;
        for (const ParamSpec& spec : ParamTable(kind)) {
            EXPECT_EQ(spec.replyByte, next) << spec.name;
            next = spec.replyByte + ByteCount(spec);
        }
        EXPECT_EQ(static_cast<std::uint32_t>(next), ParamReplyLengthFor(kind));
    }
}

TEST(ParamTable, ListRowsAreThePanelListsAndTheirFileOffsets) {
    std::set<int> offsets;
    std::set<ParamId> ids;
    for (const ParamList& list : ParamLists()) {
        ASSERT_GE(list.fileOffset, 0);
        ASSERT_LT(list.fileOffset, 15);
        EXPECT_TRUE(offsets.insert(list.fileOffset).second) << list.itemsKey;
        EXPECT_TRUE(ids.insert(list.id).second) << list.itemsKey;
        EXPECT_EQ(ParamFileLists()[static_cast<std::size_t>(list.fileOffset)], list.id);
        EXPECT_EQ(FindParamList(list.id), &list);
    }
    EXPECT_EQ(offsets.size(), 15u);
    for (const std::uint8_t kind : TableKinds()) {
        for (const ParamSpec& spec : ParamTable(kind)) {
            SCOPED_TRACE(Trace(kind, spec));
            const ParamList* list = FindParamList(spec.id);
            const ParamList* row = FindParamList(spec.row);
            ASSERT_NE(row, nullptr);
            EXPECT_STREQ(spec.labelKey, row->labelKey);
            if (spec.form != ParamForm::List) {
                EXPECT_EQ(list, nullptr);
                EXPECT_EQ(spec.fileOffset, -1);
                EXPECT_EQ(spec.items, 0);
                EXPECT_EQ(spec.row, spec.form == ParamForm::Speed    ? ParamId::ThrottlePercent
                                    : spec.form == ParamForm::LowEnd ? ParamId::MotorDirection
                                                                     : ParamId::Neutral);
                continue;
            }
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(spec.fileOffset, list->fileOffset);
            EXPECT_EQ(spec.row, spec.id);
            EXPECT_STREQ(spec.key, list->itemsKey);
            EXPECT_EQ(spec.low, 0);
            EXPECT_EQ(spec.high, spec.items - 1);
            EXPECT_EQ(spec.step, 1);
        }
    }
}

// The item counts are what the ESC stores: the shipped language file must
// offer exactly as many items, in both languages and in every kind's section.
TEST(ParamTable, ItemCountsMatchTheLanguageFile) {
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    for (const std::uint8_t flag : {0, 1}) {
        language.SetLangFlag(flag);
        for (const std::uint8_t kind : TableKinds()) {
            const auto length = static_cast<std::uint8_t>(ParamReplyLengthFor(kind));
            const std::string section = ParamSection(kind, flag);
            for (const ParamSpec& spec : ParamTable(kind)) {
                if (spec.form != ParamForm::List) continue;
                SCOPED_TRACE(Trace(kind, spec) + " in " + section);
                const char* key =
                    UsesTurboLists(kind, length) && spec.turboKey ? spec.turboKey : spec.key;
                const std::string items = language.Read(section, key);
                ASSERT_FALSE(items.empty()) << key;
                EXPECT_EQ(static_cast<int>(SplitItemTexts(items).size()), spec.items) << key;
                EXPECT_FALSE(language.Read(section, spec.labelKey).empty());
                // The kind's section is one the panel fills this list from.
                const unsigned bit = kind == ESC_MULTI ? kMultiTexts
                                     : kind == ESC_AIR || kind == ESC_AIR_BEC ? kAirTexts
                                                                              : kCarTexts;
                EXPECT_NE(FindParamList(spec.id)->sections & bit, 0u);
            }
        }
    }
}

// Every value in a row's range goes out as a byte that reads back as the same
// value (the speed as the value it is stored as); a range ends where the
// byte still holds its value exactly.
TEST(ParamTable, EveryValueInRangeSurvivesTheWire) {
    constexpr std::int32_t kMax = 4160;
    for (const std::uint8_t kind : TableKinds()) {
        const std::vector<ParamSpec>& params = ParamTable(kind);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const ParamSpec& spec = params[i];
            SCOPED_TRACE(Trace(kind, spec));
            const ParamRange range = RangeOf(spec, kMax);
            ASSERT_GT(range.step, 0);
            ASSERT_LE(range.low, range.high);
            for (int value = range.low; value <= range.high; value += range.step) {
                ParamValues values(params.size());
                values[i] = value;
                FrameBuffer frame;
                EncodeParamValues(kind, values, kMax, frame);
                const ParamValues back = DecodeParamValues(kind, &frame.bytes[1], kMax);
                // The speed ratio has 256 steps: a speed reads back as the one it
                // stores, the ends of its range exactly.
                const bool exact = spec.form != ParamForm::Speed || value == range.low ||
                                   value == range.high;
                ASSERT_EQ(back.at(i), exact ? value : StoredSpeed(value, kMax)) << value;
            }
        }
    }
}

TEST(ParamTable, DefaultsAreValuesInRange) {
    constexpr std::int32_t kMax = 4160;
    for (const std::uint8_t kind : TableKinds()) {
        FrameBuffer frame;
        LoadDefaultBlock(kind, frame);
        ASSERT_EQ(static_cast<std::uint32_t>(frame.length), ParamReplyLengthFor(kind) + 2);
        const ParamValues values = DecodeParamValues(kind, &frame.bytes[1], kMax);
        const std::vector<ParamSpec>& params = ParamTable(kind);
        for (std::size_t i = 0; i < params.size(); ++i) {
            SCOPED_TRACE(Trace(kind, params[i]));
            const ParamRange range = RangeOf(params[i], kMax);
            EXPECT_GE(*values[i], range.low);
            EXPECT_LE(*values[i], range.high);
        }
    }
}

// The window's end-point spins move over exactly the table's range.
TEST(ParamTable, WindowSpinsKeepToTheTableRange) {
    for (const std::uint8_t kind : TableKinds()) {
        for (const ParamSpec& spec : ParamTable(kind)) {
            if (spec.form != ParamForm::LowEnd && spec.form != ParamForm::HighEnd) continue;
            SCOPED_TRACE(Trace(kind, spec));
            const int spinId = spec.form == ParamForm::LowEnd ? kLowEndSpin : kHighEndSpin;
            const SpinSpec* spin = FindSpin(spinId);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->field, ControlOf(spec.id));
            EXPECT_EQ(spin->low, spec.low);
            EXPECT_EQ(spin->high, spec.high);
            EXPECT_EQ(spin->step, spec.step);

            // Clicked up from its start until it stops, every value it shows
            // is one the ESC stores as shown.
            PanelModel view;
            GearingCalculator gearing;
            gearing.Init(view);
            std::set<int> shown{gearing.Position(view, spinId)};
            for (int i = 0; i < 300; ++i) {
                gearing.SpinClick(view, spinId, +1);
                shown.insert(DecimalTextValue(view.Text(ControlOf(spec.id))));
            }
            EXPECT_EQ(*shown.rbegin(), spec.high);
            EXPECT_EQ(*shown.begin(), spec.low);
            for (const int value : shown) {
                ParamValues values(ParamTable(kind).size());
                values[static_cast<std::size_t>(&spec - ParamTable(kind).data())] = value;
                FrameBuffer frame;
                EncodeParamValues(kind, values, 0, frame);
                EXPECT_EQ(DecodeParamBytes(kind, spec.id,
                                           {frame.bytes[static_cast<std::size_t>(spec.replyByte) + 1]}, 0),
                          value);
            }
        }
    }
}

}  // namespace
}  // namespace quorvex
