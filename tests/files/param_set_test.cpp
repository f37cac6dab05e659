// The parameter-set value: a reply decoded without a panel must name, place
// and word every parameter exactly as the panel shows it after the same reply,
// and encode back to the frame that writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/param_file.h"
#include "files/param_set.h"
#include "panel/language_file_panel.h"
#include "panel/param_codec_panel.h"
#include "panel/param_file_panel.h"
#include "panel/param_set_panel.h"
#include "params/panel_model.h"
#include "params/param_codec.h"

namespace quorvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Reply {
    const char* name;
    std::uint8_t kind;
    Bytes bytes;
};

// Default blocks, bytes beyond the lists (30, 0), the largest field values,
// and a reply of the wrong length that carries no positions.
const Reply kReplies[] = {
    {"air_defaults", 1, {0, 1, 0, 4, 3, 1, 1, 1, 1, 12, 12}},
    {"air_odd", 1, {30, 0, 0, 0, 0, 0, 0, 0, 0, 15, 15}},
    {"car_defaults", 2, {3, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1}},
    {"car_beyond_lists", 2, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30}},
    {"turbo_defaults", 3, {6, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1, 4, 5, 4}},
    {"bec", 4, {0, 1, 0, 4, 3, 1, 1, 1, 1, 12, 12, 2}},
    {"multi_end_points", 5, {3, 1, 1, 1, 0, 255}},
    {"car_short_reply", 2, {3, 2, 1}},
};

class ParamSetValue : public ::testing::TestWithParam<std::tuple<Reply, int>> {
protected:
    void SetUp() override {
        language_.SetBaseFolder(QUORVEX_SOURCE_DIR);
        language_.SetLangFlag(static_cast<std::uint8_t>(std::get<1>(GetParam())));
    }
    LanguageFile language_;
};

TEST_P(ParamSetValue, DecodedAsThePanelShowsIt) {
    const Reply& r = std::get<0>(GetParam());
    PanelModel panel;
    const auto length = static_cast<std::uint8_t>(r.bytes.size());
    FillParamTexts(language_, panel, r.kind, length);
    if (r.bytes.size() == ParamReplyLengthFor(r.kind)) ApplyParamReply(r.kind, r.bytes.data(), panel, 4160);
    const ParamSet shown = ReadParamSet(panel, r.kind, r.bytes, 4160);
    const ParamSet decoded = DecodeParamSet(language_, r.kind, r.bytes, 4160);

    ASSERT_EQ(decoded.values.size(), shown.values.size());
    ASSERT_FALSE(decoded.values.empty());
    for (std::size_t i = 0; i < shown.values.size(); ++i) {
        const ParamValue& a = decoded.values[i];
        const ParamValue& b = shown.values[i];
        SCOPED_TRACE(b.key);
        EXPECT_EQ(a.key, b.key);
        EXPECT_EQ(a.label, b.label);
        EXPECT_EQ(a.index, b.index);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.items, b.items);
        EXPECT_EQ(a.raw, b.raw);
    }
    // Panel and value encode to the same frame, values as read going out as read.
    FrameBuffer fromPanel, fromSet;
    EncodePanel(r.kind, panel, 4160, fromPanel, RecordPanelRead(r.kind, r.bytes, panel, 4160));
    EncodeParamSet(decoded, fromSet);
    EXPECT_EQ(Bytes(fromSet.bytes.begin(), fromSet.bytes.begin() + fromSet.length),
              Bytes(fromPanel.bytes.begin(), fromPanel.bytes.begin() + fromPanel.length));
}

TEST_P(ParamSetValue, ParamFileAppliesAsOnThePanel) {
    const Reply& r = std::get<0>(GetParam());
    // Positions inside, beyond and without (0xFF) the lists.
    const ParamFile file{1, 0, 2, 0xFF, 1, 40, 0, 1, 2, 0, 1, 2, 1, 0, 1};
    PanelModel panel;
    FillParamTexts(language_, panel, r.kind, static_cast<std::uint8_t>(r.bytes.size()));
    ApplyParamFile(file, panel, r.kind, static_cast<std::uint8_t>(r.bytes.size()));
    const ParamSet shown = ReadParamSet(panel, r.kind, r.bytes, 4160);
    ParamSet set = DecodeParamSet(language_, r.kind, r.bytes, 4160);
    ApplyParamFile(file, set);
    for (std::size_t i = 0; i < shown.values.size(); ++i) {
        if (shown.values[i].spec->form != ParamForm::List) continue;
        SCOPED_TRACE(shown.values[i].key);
        EXPECT_EQ(set.values[i].index, shown.values[i].index);
        EXPECT_EQ(set.values[i].text, shown.values[i].text);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, ParamSetValue,
                         ::testing::Combine(::testing::ValuesIn(kReplies), ::testing::Values(0, 1)),
                         [](const ::testing::TestParamInfo<std::tuple<Reply, int>>& i) {
                             return std::string(std::get<0>(i.param).name) +
                                    (std::get<1>(i.param) == 1 ? "_chinese" : "_english");
                         });

TEST(ParamSetValueChange, OneChangedValueChangesOnlyItsByte) {
    LanguageFile language;
    language.SetBaseFolder(QUORVEX_SOURCE_DIR);
    const Bytes reply{3, 2, 1, 4, 0, 2, 4, 1, 0, 2, 1};
    ParamSet set = DecodeParamSet(language, 2, reply, 4160);
    ASSERT_EQ(set.values[3].key, "brakeitems");
    SetParamValue(set.values[3], 1);
    EXPECT_EQ(set.values[3].text, set.values[3].items[1]);
    FrameBuffer frame;
    EncodeParamSet(set, frame);
    const Bytes expected{0xF2, 3, 2, 1, 1, 0, 2, 4, 1, 0, 2, 1, 0xD1};
    EXPECT_EQ(Bytes(frame.bytes.begin(), frame.bytes.begin() + frame.length), expected);
    // A position outside the list leaves none, which goes out as the default byte 4.
    SetParamValue(set.values[3], 99);
    EXPECT_EQ(set.values[3].index, -1);
    EncodeParamSet(set, frame);
    EXPECT_EQ(frame.bytes[4], 4);
}

}  // namespace
}  // namespace quorvex
