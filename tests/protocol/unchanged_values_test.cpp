// Send Setting with nothing changed writes back exactly the bytes read: for
// every kind, every parameter byte and every value the ESC may hold there.
// Conversions that two bytes share (drag brake 0 and 1), bytes no item stands
// for and the truncating speed ratio must not turn a read and an untouched
// send into a change.
#include <gtest/gtest.h>

#include <string>

#include "base/frames.h"
#include "panel/control_ids.h"
#include "params/param_codec.h"
#include "sim/sim_esc.h"
#include "support/session_harness.h"

namespace quorvex::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the ESC, sends the panel untouched and waits for the read-back.
// Returns the parameter bytes of the frame sent (empty when refused).
Bytes ReadThenSendUntouched(SessionHarness& h) {
    h.session.ReadSetting();
    if (!h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; })) return {};
    const int checks = h.session.LastWriteCheck().serial;
    if (h.presenter.SendSetting() != CommandResult::Started) return {};
    if (!h.RunUntil([&] {
            return h.session.LastWriteCheck().serial > checks && h.Step() == ExchangeStep::Polling;
        }))
        return {};
    return h.session.LastWriteCheck().sent;
}

class UntouchedSend : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(UntouchedSend, EveryByteOfEveryParameterGoesBackAsRead) {
    const std::uint8_t kind = GetParam();
    SessionHarness h(EscWithKind(kind));
    ASSERT_TRUE(h.Connect());
    h.box.SetRecording(false);
    const Bytes defaults = sim::DefaultParamsFor(kind);
    ASSERT_EQ(defaults.size(), ParamReplyLengthFor(kind));
    for (std::size_t at = 0; at < defaults.size(); ++at) {
        for (int value = 0; value <= 255; ++value) {
            Bytes held = defaults;
            held[at] = static_cast<std::uint8_t>(value);
            ASSERT_TRUE(h.box.LoadEscParams(held));
            const Bytes sent = ReadThenSendUntouched(h);
            ASSERT_EQ(sent, held) << "reply byte " << at << " holding " << value;
            ASSERT_EQ(h.box.EscState().params, held) << "reply byte " << at << " holding " << value;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, UntouchedSend, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& i) { return "Kind" + std::to_string(i.param); });

// The speed's two ratio bytes together: every ratio the ESC may hold, also
// with a high nibble byte beyond the 0..15 an encode produces.
TEST(UntouchedSend, EverySpeedRatioGoesBackAsRead) {
    SessionHarness h(EscWithKind(ESC_AIR));
    ASSERT_TRUE(h.Connect());
    h.box.SetRecording(false);
    const Bytes defaults = sim::DefaultParamsFor(ESC_AIR);
    for (int high : {0, 1, 7, 11, 12, 15, 16, 200, 255}) {
        for (int low = 0; low <= 255; ++low) {
            Bytes held = defaults;
            held[9] = static_cast<std::uint8_t>(low);
            held[10] = static_cast<std::uint8_t>(high);
            ASSERT_TRUE(h.box.LoadEscParams(held));
            ASSERT_EQ(ReadThenSendUntouched(h), held) << "ratio bytes " << low << ", " << high;
        }
    }
}

// Repeated sends of an untouched panel never walk the speed down, and a typed
// speed the ratio cannot hold is shown, after the read-back, as stored.
TEST(UntouchedSend, TypedSpeedShowsAsStoredAndThenStaysPut) {
    SessionHarness h(EscWithKind(ESC_AIR));
    ASSERT_TRUE(h.Connect());
    h.panel.SetText(ids::kSpeedField, "3000");
    const int checks = h.session.LastWriteCheck().serial;
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] {
        return h.session.LastWriteCheck().serial > checks && h.Step() == ExchangeStep::Polling;
    }));
    const std::string stored = std::to_string(StoredSpeed(3000, 4160));
    EXPECT_EQ(stored, "2985");
    EXPECT_EQ(h.panel.Text(ids::kSpeedField), stored);
    const Bytes afterTyped = h.box.EscState().params;
    for (int send = 0; send < 3; ++send) {
        ASSERT_EQ(ReadThenSendUntouched(h), afterTyped) << "send " << send;
        EXPECT_EQ(h.panel.Text(ids::kSpeedField), stored) << "send " << send;
    }
    // Typing the value shown stores that very value.
    h.panel.SetText(ids::kSpeedField, "2969");
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    EXPECT_EQ(h.panel.Text(ids::kSpeedField), "2969");
}

// Changing one list sends the new position's byte and keeps every other byte
// as read, even those that two positions share or that no item stands for.
TEST(UntouchedSend, OneChangedListLeavesTheOtherBytesAsRead) {
    SessionHarness h(EscWithKind(ESC_AIR));
    ASSERT_TRUE(h.Connect());
    // drag brake 0 (shown as position 0, written back as 1), motor timing 0
    // (no item), an odd speed ratio
    Bytes held = sim::DefaultParamsFor(ESC_AIR);
    held[3] = 0;
    held[4] = 0;
    held[9] = 0x07;
    held[10] = 0x0B;
    ASSERT_TRUE(h.box.LoadEscParams(held));
    h.session.ReadSetting();
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    h.panel.ListSelect(ids::kBrakeList, 1);
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    Bytes expected = held;
    expected[0] = 1;
    EXPECT_EQ(h.box.EscState().params, expected);
    // A changed speed calculator relates the shown speed to the new maximum.
    h.presenter.SpinClick(ids::kCellsSpin, +1);
    const Bytes before = h.box.EscState().params;
    ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
    ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
    EXPECT_NE(h.box.EscState().params[9] + 16 * h.box.EscState().params[10],
              before[9] + 16 * before[10]);
}

// A value changed and then put back as read goes out as the bytes read, also
// those that two positions share and the speed across a calculator changed
// and changed back; whatever shows its bytes is kept, whoever sends it.
TEST(UntouchedSend, ChangedAndPutBackGoesOutAsRead) {
    enum class Edit { DragBrakeBack, CalculatorBack, SpeedTypedBack };
    for (Edit edit : {Edit::DragBrakeBack, Edit::CalculatorBack, Edit::SpeedTypedBack}) {
        SCOPED_TRACE(static_cast<int>(edit));
        SessionHarness h(EscWithKind(ESC_AIR));
        ASSERT_TRUE(h.Connect());
        Bytes held = sim::DefaultParamsFor(ESC_AIR);
        held[3] = 0;     // drag brake 0: shown as position 0, which writes 1
        held[9] = 0x07;  // an odd speed ratio
        held[10] = 0x0B;
        ASSERT_TRUE(h.box.LoadEscParams(held));
        h.session.ReadSetting();
        ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
        const std::string speed = h.panel.Text(ids::kSpeedField);
        switch (edit) {
        case Edit::DragBrakeBack:
            h.panel.ListSelect(ids::kDragBrakeList, 2);
            h.panel.ListSelect(ids::kDragBrakeList, 0);
            break;
        case Edit::CalculatorBack:
            h.presenter.SpinClick(ids::kCellsSpin, +1);
            h.presenter.SpinClick(ids::kCellsSpin, -1);
            break;
        case Edit::SpeedTypedBack:
            h.panel.SetText(ids::kSpeedField, "1000");
            h.panel.SetText(ids::kSpeedField, speed);
            break;
        }
        ASSERT_EQ(h.presenter.SendSetting(), CommandResult::Started);
        ASSERT_TRUE(h.RunUntil([&] { return h.Step() == ExchangeStep::Polling; }));
        EXPECT_EQ(h.session.LastWriteCheck().sent, held);
        EXPECT_EQ(h.box.EscState().params, held);
    }
}

}  // namespace
}  // namespace quorvex::test
