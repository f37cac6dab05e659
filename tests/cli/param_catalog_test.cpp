// Parameter names, values and the read-back comparison, on an in-memory panel.
#include <gtest/gtest.h>

#include "cli/param_catalog.h"
#include "panel/control_ids.h"
#include "panel/param_controls.h"
#include "panel/param_set_panel.h"
#include "params/panel_model.h"

namespace quorvex::cli {
namespace {

using namespace quorvex::ids;

// A kind-2 panel whose lists hold three items each, as after a read of reply.
struct CarPanel {
    PanelModel view;
    ParamSet snapshot;
    // The lists, selections and labels must be in place before ReadParamSet runs, because the
    // snapshot takes its item texts and labels from the view at that moment.
    CarPanel() {
        // Eleven bytes, as many as kind 2 has parameters. Each row finds its byte through the
        // spec's replyByte, and the byte serves directly as the item index: 0 is Low, 1 is Medium,
        // 2 is High 100%.
        const std::vector<std::uint8_t> reply{3, 2, 1, 0, 0, 2, 1, 1, 0, 2, 1};
        for (const ParamSpec& spec : ParamsOfKind(2)) {
            view.ListClear(ControlOf(spec.id));
            for (const char* item : {"Low", "Medium", "High 100%"}) view.ListAppend(ControlOf(spec.id), item);
            view.ListSelect(ControlOf(spec.id), reply[static_cast<std::size_t>(spec.replyByte)]);
        }
        // The snapshot must drop the trailing space, and assignments must find this row with or
        // without the leading "4.". The empty label on the next line forces the fallback to the
        // key.
        view.SetText(kBrakeLabel, "4.Percentage Braking ");
        view.SetText(kMotorTimingLabel, "");
        snapshot = ReadParamSet(view, 2, reply, 4160);
    }
};

TEST(ParamCatalog, KindsCarryTheirParameterCounts) {
    const std::pair<int, std::size_t> counts[] = {{0, 0}, {1, 10}, {2, 11}, {3, 14}, {4, 11}, {5, 6}, {7, 0}};
    // Kinds 0 and 7 have no parameters and must give an empty block.
    for (const auto& [kind, count] : counts) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ParamsOfKind(static_cast<std::uint8_t>(kind)).size(), count);
    }
    // Kind 3 carries boost start RPM before turbo timing in its block.
    EXPECT_EQ(ControlOf(ParamsOfKind(3)[11].id), kBoostRpmList);
    EXPECT_EQ(ControlOf(ParamsOfKind(3)[12].id), kTurboTimingList);
}

TEST(ParamCatalog, SnapshotTakesRawBytesOfTheReply) {
    CarPanel p;
    ASSERT_EQ(p.snapshot.values.size(), 11u);
    // Index, text and raw byte describe the same choice: byte 0 selects item 0, whose text is Low.
    const ParamValue& brake = p.snapshot.values[3];
    EXPECT_EQ(brake.key, "brakeitems");
    EXPECT_EQ(brake.label, "4.Percentage Braking");
    EXPECT_EQ(brake.index, 0);
    EXPECT_EQ(brake.text, "Low");
    EXPECT_EQ(brake.raw, std::vector<std::uint8_t>{0});
    // A label with no text falls back to the key.
    EXPECT_EQ(p.snapshot.values[0].label, "motortimingitems");
}

TEST(ParamCatalog, TurboKeysFollowTheReplyLength) {
    PanelModel view;
    // The view is empty here, so the Turbo keys can only come from the kind and the 14 bytes of
    // the reply.
    const ParamSet turbo = ReadParamSet(view, 3, std::vector<std::uint8_t>(14, 0), 4160);
    EXPECT_EQ(turbo.values[0].key, "motortimingitemsTurbo");
    EXPECT_EQ(turbo.values[1].key, "startAccitemsTurbo");
    EXPECT_FALSE(UsesTurboLists(2, 11));
    // Length alone does not decide: kind 1 keeps the plain lists even with 14 bytes.
    EXPECT_FALSE(UsesTurboLists(1, 14));
    EXPECT_TRUE(UsesTurboLists(9, 16));
}

TEST(ParamCatalog, AssignmentsResolveOrAreRefused) {
    CarPanel p;
    struct Row {
        // Holds a name, a text and an optional item index. A given index wins over the text, so
        // "x" with index 1 resolves to item 1 although no item is called x.
        Assignment a;
        bool ok;
        int value;
    };
    // A text is either a whole item name or an index counted from 0. With three items, "2" means
    // High 100% and "3" is refused.
    const Row rows[] = {
        {{"brakeitems", "High 100%", {}}, true, 2},
        {{"BRAKEITEMS", "medium", {}}, true, 1},            // case ignored
        {{"Percentage Braking", "2", {}}, true, 2},          // label without its number, index
        {{" 4.percentage braking ", "Low", {}}, true, 0},
        {{"brakeitems", "x", 1}, true, 1},                   // index given (JSON)
        {{"motortimingitemsTurbo", "Low", {}}, true, 0},    // the Turbo key names the same row
        {{"brakeitems", "3", {}}, false, 0},                 // beyond the items
        {{"brakeitems", "-1", {}}, false, 0},
        {{"brakeitems", "Highest", {}}, false, 0},
        {{"brakeitems", "", {}}, false, 0},
        {{"speed", "100", {}}, false, 0},                    // no speed field for kind 2
        {{"", "1", {}}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.a.name + "=" + row.a.text);
        // Both are fresh for each row, so an error left by one refusal cannot satisfy the check of
        // the next.
        Change change;
        std::string error;
        EXPECT_EQ(ResolveAssignment(p.snapshot, row.a, change, error), row.ok) << error;
        if (row.ok) {
            EXPECT_EQ(change.newValue, row.value);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ParamCatalog, NumberFieldsKeepToWhatTheirBytesCanHold) {
    PanelModel view;
    // An empty reply will do: number fields can be resolved without a value having been read.
    const ParamSet air = ReadParamSet(view, 1, {}, 4160);
    const ParamSet multi = ReadParamSet(view, 5, {}, 4160);
    struct Row {
        const ParamSet* s;
        const char* name;
        const char* value;
        bool ok;
    };
    // For speed the rows sit on the edges: 0 and 4160 pass, 4161 is one above the limit handed to
    // ReadParamSet. "12a" must be refused whole, not read as 12. An end point that its byte cannot
    // hold exactly is refused, not rounded.
    const Row rows[] = {
        {&air, "speed", "0", true},          {&air, "speed", "4160", true},
        {&air, "speed", "4161", false},      {&air, "speed", "12a", false},
        {&multi, "low_end_point", "1000", true}, {&multi, "low_end_point", "1148", true},
        {&multi, "low_end_point", "1150", false},  // would be stored as 1148
        {&multi, "low_end_point", "1102", false},
        {&multi, "high_end_point", "2020", true}, {&multi, "high_end_point", "2024", false},
        {&multi, "high_end_point", "1816", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + "=" + row.value);
        Change change;
        std::string error;
        EXPECT_EQ(ResolveAssignment(*row.s, {row.name, row.value, {}}, change, error), row.ok);
    }
}

// The stable names reach the same rows as the language file's keys, for the
// kinds whose rows mean something else under the same list.
TEST(ParamCatalog, StableNamesResolve) {
    PanelModel view;
    for (const ParamSpec& spec : ParamsOfKind(1)) {
        // Number fields have no list to fill.
        if (spec.form != ParamForm::List) continue;
        // Three items make "c" index 2, so the flight-mode row below resolves by item text.
        for (const char* item : {"a", "b", "c"}) view.ListAppend(ControlOf(spec.id), item);
    }
    // The snapshot is kept by value, so it outlives the temporary panel it is taken from.
    const ParamSet car = CarPanel().snapshot;
    const ParamSet air = ReadParamSet(view, 1, {}, 4160);
    const ParamSet multi = ReadParamSet(PanelModel(), 5, {}, 4160);
    struct Row {
        const ParamSet* s;
        const char* name;
        const char* value;
        bool ok;
        int control;
    };
    // A stable name belongs to a kind, not to a list: flight-mode reaches kRunModeList for kind 1,
    // while running-mode is refused there. Case and outer spaces do not matter, as " Reverse-Force
    // " shows. Refused rows carry control 0, which is not compared.
    const Row rows[] = {
        {&car, "drag-brake", "High 100%", true, kDragBrakeList},
        {&car, " Reverse-Force ", "1", true, kThrottlePercentList},
        {&car, "battery", "Low", true, kBattTypeList},
        {&car, "speed", "100", false, 0},
        {&car, "turbo-delay", "1", false, 0},  // the turbo kind's only
        {&air, "flight-mode", "c", true, kRunModeList},
        {&air, "speed", "4160", true, kSpeedField},
        {&air, "running-mode", "c", false, 0},
        {&multi, "low-end", "1148", true, kLowEndField},
        {&multi, "high-end", "2020", true, kHighEndField},
        {&multi, "high-end", "2024", false, 0},
        {&multi, "high-end", "2100", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + "=" + row.value);
        Change change;
        std::string error;
        EXPECT_EQ(ResolveAssignment(*row.s, {row.name, row.value, {}}, change, error), row.ok)
            << error;
        if (row.ok) {
            // The spec is followed only after a success, since a refused assignment need not have
            // set it.
            EXPECT_EQ(ControlOf(change.spec->id), row.control);
        }
    }
}

TEST(ParamCatalog, ReadBackComparisonNamesEveryByteNotStored) {
    PanelModel view;
    const ParamSet after = ReadParamSet(view, 1, {0, 1, 0, 4, 3, 1, 1, 1, 1, 0x0C, 0x0B}, 4160);
    // The sent frame has one byte before and one after the eleven parameter bytes, so reply byte n
    // is compared with sent[n + 1]. Here only reply byte 10 differs: 0x0C was sent in sent[11] and
    // 0x0B came back.
    const std::vector<std::uint8_t> sent{0xF2, 0, 1, 0, 4, 3, 1, 1, 1, 1, 0x0C, 0x0C, 0xD1};
    std::vector<Mismatch> m = CompareReadBack(after, sent);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].name, "speed");  // the high four bits of the speed ratio
    EXPECT_EQ(m[0].replyByte, 10);
    EXPECT_EQ(m[0].sent, 0x0C);
    EXPECT_EQ(m[0].stored, std::optional<std::uint8_t>(0x0B));

    // A reply that is too short counts as not stored: 3 of 11 bytes arrived, so the other 8 are
    // each reported, with no stored value.
    const ParamSet shortReply = ReadParamSet(view, 1, {0, 1, 0}, 4160);
    m = CompareReadBack(shortReply, sent);
    EXPECT_EQ(m.size(), 8u);
    EXPECT_FALSE(m.back().stored.has_value());
    // Without its first and last byte the frame is exactly the reply of a complete write, so
    // nothing may be reported; the two outer bytes must not count as mismatches.
    EXPECT_TRUE(CompareReadBack(ReadParamSet(view, 1, std::vector<std::uint8_t>(sent.begin() + 1, sent.end() - 1), 4160), sent).empty());
}

}  // namespace
}  // namespace quorvex::cli
