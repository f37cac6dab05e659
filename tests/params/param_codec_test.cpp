/*
 * Checks the conversion between panel controls, parameter values and the bytes of a frame, for
 * kinds 1 to 5. A frame is 0xF2, the parameter bytes and 0xD1; a reply is the same parameter bytes
 * without the two ends, so a byte's frame index is its reply index plus one. Most tests fill a
 * panel with FilledPanel, then go out through Encode or come in through ApplyParamReply. The last
 * ones work on the values themselves and on a recorded read, which lets untouched values go out
 * with the bytes they came in with.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "panel/control_ids.h"
#include "panel/param_codec_panel.h"
#include "params/panel_model.h"
#include "params/param_codec.h"

namespace quorvex {
namespace {

using namespace ids;
using Bytes = std::vector<std::uint8_t>;

// A list missing here would stay without items, and selecting in it would give -1 whatever index a
// test asks for.
constexpr int kAllLists[] = {kMotorTimingList, kRunModeList,    kStartAccList,
                             kBrakeList,       kMotorDirList,   kBecList,
                             kDragBrakeList,   kThrottleLimitList, kNeutralList,
                             kCutoffList,      kThrottlePercentList, kBattTypeList,
                             kTurboTimingList, kBoostRpmList,   kTurboDelayList};
// Has to stay above the highest index a test selects. The decode cases also use it as an edge:
// byte 19 is the last item and byte 20 selects nothing.
constexpr int kItemsPerList = 20;

// A panel whose lists all hold kItemsPerList items and nothing selected.
PanelModel FilledPanel() {
    PanelModel view;
    for (int id : kAllLists) {
        for (int i = 0; i < kItemsPerList; ++i) view.ListAppend(id, "item" + std::to_string(i));
    }
    return view;
}

Bytes FrameBytes(const FrameBuffer& frame) {
    // Only the first length bytes belong to the frame; what lies behind them in the buffer is left
    // out of comparisons.
    return Bytes(frame.bytes.begin(), frame.bytes.begin() + frame.length);
}

// The maximum matters to kinds 1 and 4, which carry a speed. With 4160, the default speed of 80 %
// is 3328.
Bytes Encode(std::uint8_t kind, const PanelModel& view, std::int32_t max = 4160) {
    FrameBuffer frame;
    EncodePanel(kind, view, max, frame);
    return FrameBytes(frame);
}

TEST(ParamCodec, DefaultBlocksByteForByte) {
    const struct {
        std::uint8_t kind;
        Bytes frame;
    } cases[] = {
        {1, {0xF2, 0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C, 0xD1}},
        {2, {0xF2, 0x03, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01, 0xD1}},
        {3, {0xF2, 0x06, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01, 0x04, 0x05,
             0x04, 0xD1}},
        {4, {0xF2, 0x00, 0x01, 0x00, 0x04, 0x03, 0x01, 0x01, 0x01, 0x01, 0x0C, 0x0C, 0x00,
             0xD1}},
        {5, {0xF2, 0x03, 0x01, 0x01, 0x01, 0x19, 0xE4, 0xD1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.kind});
        FrameBuffer frame;
        // A filler that occurs in no expected frame, so a byte the loader fails to write shows up
        // in the comparison.
        frame.bytes.fill(0xAA);
        LoadDefaultBlock(c.kind, frame);
        EXPECT_EQ(FrameBytes(frame), c.frame);
        // The same frame is what an untouched panel (nothing selected, end
        // points empty, speed at 80 % of the maximum) encodes to.
        PanelModel view = FilledPanel();
        // The speed has to be typed, since an empty field encodes as ratio 0 and not as the
        // default. 3328 of 4160 gives 3328 * 255 / 4160 = 204 = 0xCC, sent as the two bytes 0x0C
        // and 0x0C.
        view.SetText(kSpeedField, "3328");
        EXPECT_EQ(Encode(c.kind, view), c.frame);
    }
}

TEST(ParamCodec, KindsWithoutABlockLeaveFrameAndPanelAsTheyAre) {
    for (int kind : {0, 6, 7, 255}) {
        SCOPED_TRACE(kind);
        FrameBuffer frame;
        // Gives the frame known contents first, so that a cleared or rewritten frame would differ
        // from the copy.
        frame.SetCommand(std::uint8_t{0xE1});
        const Bytes before = FrameBytes(frame);
        LoadDefaultBlock(static_cast<std::uint8_t>(kind), frame);
        EXPECT_EQ(FrameBytes(frame), before);
        PanelModel view = FilledPanel();
        // Index 3 differs from what a reply byte of 1 would select, so a reply wrongly applied
        // would be noticed.
        view.ListSelect(kBrakeList, 3);
        EncodePanel(static_cast<std::uint8_t>(kind), view, 4160, frame);
        EXPECT_EQ(FrameBytes(frame), before);

        // Fourteen bytes is the length of the longest reply, that of kind 3, so the array is big
        // enough whichever layout were read from it.
        const std::uint8_t reply[14] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        ApplyParamReply(static_cast<std::uint8_t>(kind), reply, view, 4160);
        EXPECT_EQ(view.ListSelection(kBrakeList), 3);
        EXPECT_EQ(view.ListSelection(kMotorTimingList), -1);
        // Kinds 1 and 4 hide this list; a kind without a block must not.
        EXPECT_TRUE(view.IsVisible(kBattTypeList));
    }
}

// One panel state and the whole frame it stands for, 0xF2 and 0xD1 included. Both maps are keyed
// by control id, and the test uses them twice: to set up the panel and to check the decoded one.
struct RoundTrip {
    const char* name;
    std::uint8_t kind;
    std::map<int, int> selections;
    std::map<int, std::string> texts;
    Bytes frame;
};

class ParamRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ParamRoundTrip, EncodesThenDecodesToTheSamePanel) {
    const RoundTrip& c = GetParam();
    PanelModel view = FilledPanel();
    for (const auto& [id, index] : c.selections) view.ListSelect(id, index);
    for (const auto& [id, text] : c.texts) view.SetText(id, text);
    EXPECT_EQ(Encode(c.kind, view), c.frame);

    // A second panel with nothing selected, so that what is checked below can only come from the
    // reply.
    PanelModel fresh = FilledPanel();
    // Drops 0xF2 and 0xD1, which leaves the bytes in the form ApplyParamReply takes.
    const Bytes reply(c.frame.begin() + 1, c.frame.end() - 1);
    ApplyParamReply(c.kind, reply.data(), fresh, 4160);
    for (const auto& [id, index] : c.selections) EXPECT_EQ(fresh.ListSelection(id), index) << id;
    for (const auto& [id, text] : c.texts) EXPECT_EQ(fresh.Text(id), text) << id;
    const bool air = c.kind == 1 || c.kind == 4;
    EXPECT_EQ(fresh.IsVisible(kBattTypeList), !air);
    EXPECT_EQ(fresh.IsVisible(kBattTypeLabel), !air);
}

// The car kinds send each index as it is. In the air kinds, brake, neutral, run mode, cutoff and
// BEC go out unchanged, drag brake is doubled with index 0 sent as 1, and the other lists add one.
// In the multi kind the brake goes out as 2 * index + 1 and the other lists add one. The texts are
// chosen to survive rounding: 1100 gives (1100 - 1000) / 4 = 25, and 25 gives 1100 again.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ParamRoundTrip,
    ::testing::Values(
        RoundTrip{"Car", 2,
                  {{kMotorTimingList, 0}, {kStartAccList, 1}, {kRunModeList, 2}, {kBrakeList, 3},
                   {kDragBrakeList, 4}, {kCutoffList, 5}, {kThrottleLimitList, 6},
                   {kThrottlePercentList, 7}, {kMotorDirList, 8}, {kNeutralList, 9},
                   {kBattTypeList, 10}},
                  {},
                  {0xF2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xD1}},
        // Boost start RPM goes before turbo timing.
        RoundTrip{"CarTurbo", 3,
                  {{kMotorTimingList, 11}, {kStartAccList, 1}, {kRunModeList, 2},
                   {kBrakeList, 3}, {kDragBrakeList, 4}, {kCutoffList, 5},
                   {kThrottleLimitList, 6}, {kThrottlePercentList, 7}, {kMotorDirList, 8},
                   {kNeutralList, 9}, {kBattTypeList, 10}, {kTurboTimingList, 12},
                   {kBoostRpmList, 13}, {kTurboDelayList, 14}},
                  {},
                  {0xF2, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 12, 14, 0xD1}},
        RoundTrip{"Air", 1,
                  {{kBrakeList, 2}, {kNeutralList, 1}, {kRunModeList, 0}, {kDragBrakeList, 3},
                   {kMotorTimingList, 2}, {kStartAccList, 0}, {kCutoffList, 1},
                   {kMotorDirList, 0}, {kThrottleLimitList, 4}},
                  {{kSpeedField, "3328"}},
                  {0xF2, 2, 1, 0, 6, 3, 1, 1, 1, 5, 0x0C, 0x0C, 0xD1}},
        RoundTrip{"AirBec", 4,
                  {{kBrakeList, 5}, {kNeutralList, 2}, {kRunModeList, 1}, {kDragBrakeList, 0},
                   {kMotorTimingList, 0}, {kStartAccList, 3}, {kCutoffList, 2},
                   {kMotorDirList, 1}, {kThrottleLimitList, 0}, {kBecList, 2}},
                  {{kSpeedField, "4160"}},
                  {0xF2, 5, 2, 1, 1, 1, 4, 2, 2, 1, 0x0F, 0x0F, 2, 0xD1}},
        RoundTrip{"Multi", 5,
                  {{kBrakeList, 2}, {kStartAccList, 0}, {kDragBrakeList, 3},
                   {kThrottleLimitList, 1}},
                  {{kLowEndField, "1100"}, {kHighEndField, "1912"}},
                  {0xF2, 5, 1, 4, 2, 25, 228, 0xD1}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(ParamCodec, SpeedRatioEncode) {
    // The ratio is speed * 255 / maximum, cut to a whole number and split into a low and a high
    // half of four bits. 2080 of 4160 gives 127.5, so 127 = 0x7F, sent as 0x0F and then 0x07.
    const struct {
        const char* text;
        std::int32_t max;
        std::uint8_t low, high;
    } cases[] = {
        {"5000", 4160, 0x0C, 0x0C},  // above the maximum: 80 % of it
        {"4160", 4160, 0x0F, 0x0F},
        {"4161", 4160, 0x0C, 0x0C},
        {"2080", 4160, 0x0F, 0x07},  // R = 127
        {"", 4160, 0x00, 0x00},
        {"abc", 4160, 0x00, 0x00},
        {"-20", 4160, 0x00, 0x00},   // negative counts as 0
        // Large maxima: the 32-bit products would overflow.
        {"612000000", 612000000, 0x0F, 0x0F},
        {"700000000", 612000000, 0x0C, 0x0C},
        {"306000000", 612000000, 0x0F, 0x07},
        {"3328", 0, 0x0C, 0x0C},     // no maximum yet: the default ratio
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.max));
        PanelModel view = FilledPanel();
        view.SetText(kSpeedField, c.text);
        const Bytes frame = Encode(1, view, c.max);
        // The two speed bytes follow the nine list bytes, so they stand at 10 and 11 behind the
        // leading 0xF2.
        EXPECT_EQ(frame[10], c.low);
        EXPECT_EQ(frame[11], c.high);
    }
}

TEST(ParamCodec, SpeedRatioDecode) {
    // The way back is (low + 16 * high) * maximum / 255: 0x0C and 0x0C make 204, and 204 * 4160 /
    // 255 = 3328. Bytes above 0x0F count in full: 0xFF twice makes 4335, or 17 times the maximum,
    // which exceeds 32 bits and is held at the largest value.
    const struct {
        std::uint8_t low, high;
        std::int32_t max;
        const char* text;
    } cases[] = {
        {0x0C, 0x0C, 4160, "3328"},
        {0x0F, 0x0F, 4160, "4160"},
        {0x00, 0x00, 4160, "0"},
        {0x0F, 0x0F, 612000000, "612000000"},
        {0xFF, 0xFF, 612000000, "2147483647"},  // no ratio of the tool; kept in range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PanelModel view = FilledPanel();
        std::uint8_t reply[11] = {0, 0, 0, 2, 1, 1, 0, 1, 1, c.low, c.high};
        ApplyParamReply(1, reply, view, c.max);
        EXPECT_EQ(view.Text(kSpeedField), c.text);
    }
}

TEST(ParamCodec, ListConversionsOfTheAirAndMultiKinds) {
    struct Case {
        std::uint8_t kind;
        int list;
        int blockByte;
        int index;          // encoded from
        std::uint8_t byte;  // expected byte
    };
    // blockByte counts from the 0xF2, so it is one more than the replyByte used for the same list
    // in the decode cases below.
    const Case encodes[] = {
        {1, kDragBrakeList, 4, 0, 1}, {1, kDragBrakeList, 4, 1, 2}, {1, kDragBrakeList, 4, 3, 6},
        {5, kBrakeList, 1, 2, 5},     {5, kBrakeList, 1, 0, 1},     {1, kMotorTimingList, 5, 0, 1},
    };
    for (const Case& c : encodes) {
        SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.list << " " << c.index);
        PanelModel view = FilledPanel();
        view.ListSelect(c.list, c.index);
        EXPECT_EQ(Encode(c.kind, view)[static_cast<std::size_t>(c.blockByte)], c.byte);
    }
    struct Decode {
        std::uint8_t kind;
        int list;
        int replyByte;
        std::uint8_t byte;
        int index;
    };
    // Drag brake and the multi kind's brake are halved on the way in, so two bytes lead to one
    // item: 4 and 5 both select index 2.
    const Decode decodes[] = {
        {1, kDragBrakeList, 3, 0, 0}, {1, kDragBrakeList, 3, 1, 0}, {1, kDragBrakeList, 3, 5, 2},
        {1, kDragBrakeList, 3, 6, 3}, {5, kBrakeList, 0, 4, 2},     {5, kBrakeList, 0, 5, 2},
        {5, kStartAccList, 1, 0, -1},  // byte 0 - 1: no selection
        {1, kMotorTimingList, 4, 0, -1}, {2, kNeutralList, 9, 20, -1},  // beyond the items
        {2, kNeutralList, 9, 19, 19},
    };
    for (const Decode& c : decodes) {
        SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.list << " " << int{c.byte});
        PanelModel view = FilledPanel();
        // Starts from a valid selection, so an expected -1 proves that the reply cleared it and
        // not that nothing happened.
        view.ListSelect(c.list, 7);
        // A byte of 1 selects an existing item in every list, so only the byte replaced below can
        // produce an empty selection.
        std::uint8_t reply[14] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        reply[c.replyByte] = c.byte;
        ApplyParamReply(c.kind, reply, view, 4160);
        EXPECT_EQ(view.ListSelection(c.list), c.index);
        EXPECT_GE(view.ListSelection(kThrottleLimitList), 0);  // the others still set
    }
}

TEST(ParamCodec, EndPointsOfTheMultiKind) {
    // A byte holds (value - 1000) / 4 without the remainder: 1150 gives 37 and 1911 gives 227.
    // Values outside 1000 to 2020 end at 0 or 255, and text that is no number counts like an empty
    // field.
    const struct {
        const char* low;
        const char* high;
        std::uint8_t lowByte, highByte;
    } encodes[] = {
        {"1150", "1820", 37, 205},
        {"1000", "2020", 0, 255},
        {"996", "2024", 0, 255},   // clamped to what a byte carries
        {"-5", "2100", 0, 255},
        {"", "", 25, 228},         // empty: the kind's default
        {"abc", " x1", 25, 228},
        {"1003", "1911", 0, 227},  // truncating
    };
    for (const auto& c : encodes) {
        SCOPED_TRACE(std::string(c.low) + " " + c.high);
        PanelModel view = FilledPanel();
        view.SetText(kLowEndField, c.low);
        view.SetText(kHighEndField, c.high);
        const Bytes frame = Encode(5, view);
        EXPECT_EQ(frame[5], c.lowByte);
        EXPECT_EQ(frame[6], c.highByte);
    }
    // Decoding gives 1000 + 4 * byte, so a typed 1150, sent as 37, is shown as 1148 after a read.
    const struct {
        std::uint8_t byte;
        const char* text;
    } decodes[] = {{37, "1148"}, {0, "1000"}, {205, "1820"}, {255, "2020"}};
    for (const auto& c : decodes) {
        SCOPED_TRACE(int{c.byte});
        PanelModel view = FilledPanel();
        const std::uint8_t reply[6] = {3, 1, 1, 1, c.byte, c.byte};
        ApplyParamReply(5, reply, view, 4160);
        EXPECT_EQ(view.Text(kLowEndField), c.text);
        EXPECT_EQ(view.Text(kHighEndField), c.text);
    }
}

// A speed the field shows after a read is stored as that very value when
// typed again: every ratio, under maxima small and large.
TEST(ParamCodec, EveryShownSpeedEncodesToItsOwnRatio) {
    // The maxima lie on both sides of 255, where the number of whole speeds first reaches the 256
    // ratios. Under a maximum of 3 only the speeds 0 to 3 exist, so many ratios share one.
    for (std::int32_t max : {3, 200, 255, 256, 1000, 4160, 5546, 612000000}) {
        for (int ratio = 0; ratio <= 255; ++ratio) {
            Bytes reply(11, 0);
            reply[9] = static_cast<std::uint8_t>(ratio & 0x0F);
            reply[10] = static_cast<std::uint8_t>(ratio >> 4);
            // Kind 1 has eleven reply bytes but ten values: nine lists, then at index 9 the speed
            // made from the last two bytes.
            const std::int32_t shown = *DecodeParamValues(1, reply.data(), max)[9];
            ParamValues values(9, 0);
            values.push_back(shown);
            FrameBuffer frame;
            EncodeParamValues(1, values, max, frame);
            const int sent = frame.bytes[11] * 16 + frame.bytes[10];
            // The shown speed must come back under every maximum, even where a different ratio was
            // sent for it; the ratio itself is compared only from 255 up.
            EXPECT_EQ(*DecodeParamValues(1, frame.bytes.data() + 1, max)[9], shown)
                << "max " << max << " ratio " << ratio;
            EXPECT_EQ(StoredSpeed(shown, max), shown) << "max " << max << " ratio " << ratio;
            if (max >= 255) {
                EXPECT_EQ(sent, ratio) << "max " << max;  // one ratio per shown value
            }
        }
    }
    // 3000 * 255 / 4160 is cut to 183, and 183 * 4160 / 255 is cut to 2985.
    EXPECT_EQ(StoredSpeed(3000, 4160), 2985);
    EXPECT_EQ(StoredSpeed(5000, 4160), 3328);  // above the maximum: 80 % of it
}

// Which panel values still show the read: a changed list, a changed speed
// and a changed maximum each count as changed; another kind keeps nothing.
TEST(ParamCodec, UnchangedSinceReadMarksOnlyUntouchedValues) {
    PanelModel view = FilledPanel();
    // Holds bytes that encoding a selection would not give back: drag brake 0 would return as 1,
    // and the 0 at index 5 belongs to a list that sends its index plus one. The speed bytes 0x07
    // and 0x0B make ratio 183, shown as 2985.
    const Bytes reply{0, 1, 0, 0, 3, 0, 1, 1, 1, 0x07, 0x0B};
    ApplyParamReply(1, reply.data(), view, 4160);
    // Has to follow ApplyParamReply, since the record ties the reply to the values the panel shows
    // at this moment.
    const PanelRead read = RecordPanelRead(1, reply, view, 4160);
    const std::vector<bool> all(10, true);
    EXPECT_EQ(UnchangedSinceRead(1, PanelValues(1, view), 4160, read), all);
    view.ListSelect(kBrakeList, 2);
    // 3000 would be sent as ratio 183, the very ratio that was read, yet it counts as changed
    // because the shown value was 2985.
    view.SetText(kSpeedField, "3000");
    std::vector<bool> expected = all;
    expected[0] = false;
    expected[9] = false;
    EXPECT_EQ(UnchangedSinceRead(1, PanelValues(1, view), 4160, read), expected);
    // Putting the shown values back makes them unchanged again: values are compared, and the edits
    // in between leave no mark.
    view.ListSelect(kBrakeList, 0);
    view.SetText(kSpeedField, "2985");
    EXPECT_EQ(UnchangedSinceRead(1, PanelValues(1, view), 4160, read), all);
    expected = all;
    expected[9] = false;
    // The same 2985 stands for another ratio under 5546, about 137 instead of 183, so the speed
    // alone loses its mark while the lists keep theirs.
    EXPECT_EQ(UnchangedSinceRead(1, PanelValues(1, view), 5546, read), expected);
    // Kind 4 has eleven values, one more than kind 1 because of the BEC list, and none of them may
    // match a read of another kind.
    EXPECT_EQ(UnchangedSinceRead(4, PanelValues(4, view), 4160, read), std::vector<bool>(11, false));
    // Kept values go out as read: drag brake 0, motor timing 0 (no item).
    FrameBuffer frame;
    // Passing the read is what keeps the original bytes; encoded from the panel alone, drag brake
    // would go out as 1.
    EncodePanel(1, view, 4160, frame, read);
    EXPECT_EQ(FrameBytes(frame), (Bytes{0xF2, 0, 1, 0, 0, 3, 0, 1, 1, 1, 0x07, 0x0B, 0xD1}));
}

}  // namespace
}  // namespace quorvex
