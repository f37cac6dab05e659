// Scripted faults of the simulated box and ESC, and its plugging semantics.
#include <gtest/gtest.h>

#include "tests/sim/sim_wire.h"

namespace quorvex::sim::testing {
namespace {

// Data bytes of successive reads after one request.
struct DeliveryCase {
    // The script runs after the link is open and before the request is sent. Each entry of reads
    // is compared with one read in turn, so a closing empty entry checks that nothing more
    // arrives.
    const char* name;
    void (*script)(SimLinkBox&);
    Bytes request;
    std::vector<Bytes> reads;
};

// Plain functions, because script is a function pointer; a lambda without captures converts to it
// as well.
void Split(SimLinkBox& box) { box.SplitNextReply(); }
void Stray(SimLinkBox& box) { box.InjectStrayBytes({0x00, 0x55}); }
void ShortVersion(SimLinkBox& box) { box.NextVersionReplyLength(5); }
void LongVersion(SimLinkBox& box) { box.NextVersionReplyLength(8); }
void ShortParams(SimLinkBox& box) { box.NextParamReplyLength(10); }
// A length of 0 means that the parameter read gets no reply at all.
void NoParams(SimLinkBox& box) { box.NextParamReplyLength(0); }
void SilentOnePoll(SimLinkBox& box) { box.SilentForPolls(1); }
void Silent(SimLinkBox& box) { box.SetSilent(true); }
void NoEsc(SimLinkBox& box) { box.DetachEsc(); }

class SimDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(SimDelivery, RepliesArriveOverTheScriptedReads) {
    const DeliveryCase& c = GetParam();
    Wire wire;
    wire.Open();
    c.script(wire.box);
    // The whole request goes out in one send, so replies to several codes can come together in one
    // read.
    ASSERT_EQ(wire.Send(c.request), kHidSuccess);
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wire.Read().data, c.reads[i]);
    }
}

// E2, then the kind (2), then the five version bytes.
const Bytes kVersion{0xE2, 2, 1, 5, 12, 3, 9};

// A split cuts after three bytes, so the seven-byte version arrives as 3 and 4. The one-byte reply
// to E1 does not use the split up: it comes whole, together with the first part of the version.
// The faults set for the next reply act once: after a version cut to 5 bytes the second E2 gets
// all 7. One silent poll swallows the first of two E1 codes, so a single E1 comes back.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimDelivery,
    ::testing::Values(
        DeliveryCase{"plain", [](SimLinkBox&) {}, {0xE2}, {kVersion, {}}},
        DeliveryCase{"split_version", Split, {0xE2}, {{0xE2, 2, 1}, {5, 12, 3, 9}, {}}},
        DeliveryCase{"split_waits_for_a_longer_reply", Split, {0xE1, 0xE2},
                     {{0xE1, 0xE2, 2, 1}, {5, 12, 3, 9}}},
        DeliveryCase{"stray_before_reply", Stray, {0xE1}, {{0x00, 0x55, 0xE1}}},
        DeliveryCase{"short_version", ShortVersion, {0xE2, 0xE2}, {{0xE2, 2, 1, 5, 12, 0xE2, 2, 1, 5, 12, 3, 9}}},
        DeliveryCase{"long_version", LongVersion, {0xE2}, {{0xE2, 2, 1, 5, 12, 3, 9, 0}}},
        DeliveryCase{"short_params", ShortParams, {0xE3}, {{3, 2, 1, 4, 0, 2, 4, 1, 0, 2}}},
        DeliveryCase{"no_params", NoParams, {0xE3, 0xE1}, {{0xE1}}},
        DeliveryCase{"one_silent_poll", SilentOnePoll, {0xE1, 0xE1}, {{0xE1}}},
        DeliveryCase{"silent_esc", Silent, {0xE1, 0xE2, 0xE3}, {{}}},
        DeliveryCase{"no_esc", NoEsc, {0xE1, 0xE2}, {{}}}),
    [](const ::testing::TestParamInfo<DeliveryCase>& p) { return std::string(p.param.name); });

TEST(SimFaults, AcknowledgementComesOneBytePerRead) {
    Wire wire;
    wire.Open();
    wire.box.SetAckOneBytePerRead(true);
    ASSERT_EQ(wire.Ask({0xE4}), Bytes{0xE4});
    // The acknowledgement is the pair 6F 6B. With the flag set it takes two reads, and the third
    // must be empty.
    ASSERT_EQ(wire.Send({0x13, 0x7E}), kHidSuccess);
    EXPECT_EQ(wire.Read().data, Bytes{0x6F});
    EXPECT_EQ(wire.Read().data, Bytes{0x6B});
    EXPECT_TRUE(wire.Read().data.empty());
}

// The count of 2 is used up by two failing sends. Their bytes never enter the received stream, so
// the ESC sees only the third poll.
TEST(SimFaults, FailedSendsReachNothingAndLaterSendsWork) {
    Wire wire;
    wire.Open();
    wire.box.FailNextSends(2);
    EXPECT_EQ(wire.Send({0xE1}), kHidTransferFailed);
    EXPECT_EQ(wire.Send({0xE1}), kHidTransferFailed);
    EXPECT_TRUE(wire.box.ReceivedStream().empty());
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
}

TEST(SimFaults, ConnectAndOpenCanBeMadeToFail) {
    Wire wire;
    wire.box.SetOpenFails(true);
    // A value other than 0, so that the 0 afterwards proves Open wrote to the handle.
    HidHandle handle = 77;
    wire.box.Open(handle, 0, kLinkVendorId, kLinkProductId, 512);
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(wire.box.LastOpenError().empty());

    wire.box.SetOpenFails(false);
    // The same box opens normally once the flag is cleared.
    wire.Open();
    wire.box.SetConnectFails(true);
    EXPECT_EQ(wire.Connect(), kHidTransferFailed);
    // A failed connect leaves no report waiting for the next read.
    EXPECT_TRUE(wire.Read().data.empty());
    wire.box.SetConnectFails(false);
    EXPECT_EQ(wire.Connect(), kHidSuccess);
    EXPECT_EQ(wire.Read().data.front(), 0xD7);
}

// A car parameter frame with brake 1 (lead, the eleven bytes, trailer).
const Bytes kCarFrame{0xF2, 0x03, 0x02, 0x01, 0x01, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01, 0xD1};
const Bytes kCarDefaults{0x03, 0x02, 0x01, 0x04, 0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x01};

TEST(SimFaults, TheLeadMovesOnAfterAWriteAndTheNextEscAnswersThatMuchLater) {
    Wire wire;
    wire.Open();
    EscConfig next;
    next.kind = 3;
    wire.box.QueueEscs({next});
    wire.box.MoveLeadAfterWrite(2500);
    ASSERT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
    ASSERT_EQ(wire.Send(kCarFrame), kHidSuccess);
    EXPECT_EQ(wire.box.EscState().params[3], 0x01);  // stored before it left
    wire.clock.Advance(2499);
    EXPECT_TRUE(wire.Ask({0xE3}).empty());
    EXPECT_TRUE(wire.Ask({0xE1}).empty());
    EXPECT_EQ(wire.box.EscsToCome(), 1);
    wire.clock.Advance(1);
    EXPECT_EQ(wire.Ask({0xE2}), (Bytes{0xE2, 3, 1, 5, 12, 3, 9}));
    EXPECT_EQ(wire.box.EscsToCome(), 0);
    // Once only: the next ESC keeps answering after its own write.
    ASSERT_EQ(wire.Send({0xF2, 6, 2, 1, 1, 0, 2, 4, 1, 0, 2, 1, 4, 5, 4, 0xD1}), kHidSuccess);
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
}

TEST(SimFaults, TheGapBetweenEscsOfASequenceIsItsNumberOfSilentPolls) {
    Wire wire;
    wire.Open();
    wire.box.SetSequenceGapPolls(3);
    wire.box.QueueEscs({EscConfig{}});
    ASSERT_EQ(wire.Send(kCarFrame), kHidSuccess);
    ASSERT_EQ(wire.Ask({0xE3})[3], 0x01);
    for (int i = 0; i < kSequenceDwellPolls; ++i) ASSERT_EQ(wire.Ask({0xE1}), Bytes{0xE1}) << i;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(wire.Ask({0xE1}).empty()) << i;
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
    EXPECT_EQ(wire.Ask({0xE3}), kCarDefaults);  // the next ESC
}

TEST(SimFaults, TheBoxIsPulledOutAtThePollAfterTheNthParameterReply) {
    Wire wire;
    wire.Open();
    ASSERT_TRUE(wire.box.Notifier().Register());
    wire.box.UnplugAfterParamReplies(2);
    ASSERT_EQ(wire.Ask({0xE3}), kCarDefaults);
    ASSERT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
    ASSERT_EQ(wire.Ask({0xE3}), kCarDefaults);
    EXPECT_EQ(wire.Send({0xE1}), kHidNotOpened);
    EXPECT_FALSE(wire.box.IsOpened(wire.handle));
    const std::vector<DeviceNotice> notices = wire.box.Notifier().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, DeviceEvent::Removal);
}

TEST(SimFaults, ABoxAFaultPulledOutIsPluggedInAgainThatMuchLater) {
    Wire wire;
    wire.Open();
    ASSERT_TRUE(wire.box.Notifier().Register());
    wire.box.UnplugAfterParamReplies(1);
    wire.box.ReplugAfterFaultUnplug(3000);
    ASSERT_EQ(wire.Ask({0xE3}), kCarDefaults);
    EXPECT_EQ(wire.Send({0xE1}), kHidNotOpened);
    ASSERT_EQ(wire.box.Notifier().TakeNotices().size(), 1u);  // the removal
    wire.clock.Advance(2999);
    EXPECT_TRUE(wire.box.Notifier().TakeNotices().empty());
    EXPECT_EQ(wire.box.GetNumHidDevices(kLinkVendorId, kLinkProductId), 0u);
    wire.clock.Advance(1);
    const std::vector<DeviceNotice> notices = wire.box.Notifier().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, DeviceEvent::Arrival);
    EXPECT_TRUE(wire.box.Notifier().TakeNotices().empty());
    wire.Open();
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
}

TEST(SimPlugging, UnplugClosesTheLinkButKeepsItsPathAndNotifies) {
    Wire wire;
    // Registration has to come before Unplug, or the removal notice would be lost.
    ASSERT_TRUE(wire.box.Notifier().Register());
    wire.Open();
    ASSERT_EQ(wire.Send({0xE1}), kHidSuccess);  // a reply is waiting
    wire.box.Unplug();

    EXPECT_FALSE(wire.box.IsOpened(wire.handle));
    EXPECT_FALSE(wire.box.IsOpenByTool());
    EXPECT_EQ(wire.box.GetNumHidDevices(kLinkVendorId, kLinkProductId), 0u);
    const ReadResult read = wire.Read();
    // Success and timeout are what a working link returns, so a lost box must give some other
    // status. The reply that was waiting is gone too.
    EXPECT_NE(read.status, kHidSuccess);
    EXPECT_NE(read.status, kHidTimeout);
    EXPECT_TRUE(read.data.empty());
    EXPECT_EQ(wire.Send({0xE1}), kHidNotOpened);
    std::string path;
    // The path can still be asked for through the dead handle, which lets the caller match it with
    // the path in the removal notice.
    EXPECT_EQ(wire.box.GetString(wire.handle, kHidPathString, path), kHidSuccess);
    EXPECT_EQ(path, SimLinkBox::BoxPath(0));

    std::vector<DeviceNotice> notices = wire.box.Notifier().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, DeviceEvent::Removal);
    EXPECT_EQ(notices[0].path, SimLinkBox::BoxPath(0));

    // Closing the handle still succeeds after the box is gone, and it is done before the link is
    // opened again.
    EXPECT_EQ(wire.box.Close(wire.handle), kHidSuccess);
    wire.box.Replug();
    // One notice and not two: TakeNotices has already emptied the list of the removal.
    notices = wire.box.Notifier().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, DeviceEvent::Arrival);
    wire.Open();
    EXPECT_EQ(wire.Ask({0xE1}), Bytes{0xE1});
}

TEST(SimPlugging, TwoBoxesAreListedInOrderAndUnplugTakesTheLast) {
    Wire wire;
    wire.box.SetBoxCount(2);
    ASSERT_EQ(wire.box.GetNumHidDevices(kLinkVendorId, kLinkProductId), 2u);
    // Another vendor id matches no box, even with two plugged in.
    EXPECT_EQ(wire.box.GetNumHidDevices(0x1234, kLinkProductId), 0u);
    std::string path;
    ASSERT_EQ(wire.box.GetHidString(1, kLinkVendorId, kLinkProductId, kHidPathString, path), kHidSuccess);
    EXPECT_EQ(path, SimLinkBox::BoxPath(1));
    // With two boxes the valid indexes are 0 and 1, so 2 is the first one not found.
    EXPECT_EQ(wire.box.GetHidString(2, kLinkVendorId, kLinkProductId, kHidPathString, path), kHidNotFound);

    wire.Open(1);
    wire.box.Unplug(0);  // the other box
    EXPECT_TRUE(wire.box.IsOpened(wire.handle));
    // The list closes up: box 1 moves from index 1 to index 0 but keeps its path, so the path
    // identifies a box and the index does not.
    ASSERT_EQ(wire.box.GetHidString(0, kLinkVendorId, kLinkProductId, kHidPathString, path), kHidSuccess);
    EXPECT_EQ(path, SimLinkBox::BoxPath(1));
    // Without an index the last box goes, here the opened box 1.
    wire.box.Unplug();
    EXPECT_FALSE(wire.box.IsOpened(wire.handle));
}

TEST(SimPlugging, NoticesNeedARegistrationAndForeignDevicesAreReported) {
    Wire wire;
    wire.box.Unplug();  // not registered: the notice is lost
    wire.box.Replug();
    EXPECT_TRUE(wire.box.Notifier().TakeNotices().empty());

    // A failed registration can be tried again once the cause is gone.
    wire.box.Notifier().failRegister = true;
    EXPECT_FALSE(wire.box.Notifier().Register());
    wire.box.Notifier().failRegister = false;
    ASSERT_TRUE(wire.box.Notifier().Register());
    wire.box.PostForeignDevice(true);
    // Only the foreign device is listed. Registering later does not bring back the removal and
    // arrival posted earlier.
    const std::vector<DeviceNotice> notices = wire.box.Notifier().TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].event, DeviceEvent::Arrival);
    EXPECT_EQ(notices[0].path, "/dev/hidraw-mouse");
}

}  // namespace
}  // namespace quorvex::sim::testing
