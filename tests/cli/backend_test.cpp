// The rule for --simulate's kind and the table of the simulated box's
// faults, which the window, the command line and the virtual box share.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/sim_faults.h"
#include "link/clock.h"

namespace quorvex {
namespace {

// 256 must be refused rather than wrap to 0 in the eight-bit result, and 99999999999 does not fit
// a 32-bit int. The leading space, the trailing letter and the hex prefix are forms a lenient
// number parser would let through.
TEST(SimulatedKind, AcceptsOneTo255InDecimalOnly) {
    struct Case {
        const char* text;
        std::optional<int> kind;
    } cases[] = {
        {"1", 1}, {"5", 5}, {"255", 255}, {"0", std::nullopt}, {"256", std::nullopt},
        {"-1", std::nullopt}, {"", std::nullopt}, {"2x", std::nullopt}, {" 2", std::nullopt},
        {"0x2", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::uint8_t> kind = SimulatedKind(c.text);
        // Stops the test on a mismatch, because the comparison below reads both optionals and may
        // do so only when both hold a value.
        ASSERT_EQ(kind.has_value(), c.kind.has_value());
        if (kind) {
            EXPECT_EQ(*kind, *c.kind);
        }
    }
}

// hid and sim point at the same object, so a fault applied through sim shows in calls made through
// hid, which the tests below rely on.
TEST(MakeBackend, SimulatedBoxHasTheKindAndItsNotices) {
    ManualClock clock;
    const Backend b = MakeBackend(clock, std::uint8_t{3});
    ASSERT_NE(b.sim, nullptr);
    EXPECT_EQ(b.hid.get(), b.sim);
    EXPECT_EQ(b.notifier, &b.sim->Notifier());
    EXPECT_EQ(b.sim->EscState().config.kind, 3);
}

// A fault without an argument refuses one, and a fault that needs one refuses its absence. Counts
// may be 0 but not negative. clamp-byte takes an index of 0 to 63 and a value of 0 to 255, both
// required. Kinds run from 1 to 255, and a list may have no empty entry; the longest list here is
// refused for its length alone.
TEST(SimFaults, NamesAndArgumentsAreCheckedAgainstTheTable) {
    struct Case {
        const char* fault;
        bool known;
    } cases[] = {
        {"no-box", true}, {"no-box=1", false}, {"silent-after-read", true},
        {"silent-after-blocks=3", true}, {"silent-after-blocks", false}, {"silent-after-blocks=", false},
        {"silent-after-blocks=-1", false}, {"silent-after-blocks=3x", false},
        {"unplug-after-blocks=0", true}, {"grow-image=60000", true}, {"hold-at-block=2", true},
        {"clamp-byte=3:2", true}, {"clamp-byte=63:255", true}, {"clamp-byte=64:2", false},
        {"clamp-byte=3:256", false}, {"clamp-byte=3", false}, {"clamp-byte=-1:2", false},
        {"clamp-byte=3:", false}, {"melt", false}, {"", false},
        {"esc-sequence=3", true}, {"esc-sequence=2,3,2", true}, {"esc-sequence=255,1", true},
        {"esc-sequence", false}, {"esc-sequence=", false}, {"esc-sequence=0", false},
        {"esc-sequence=256", false}, {"esc-sequence=2,,3", false}, {"esc-sequence=2,", false},
        {"esc-sequence=,2", false}, {"esc-sequence=2;3", false}, {"esc-sequence=-2", false},
        {"esc-sequence=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", true},
        {"esc-sequence=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", false},
        {"kind-after-update=5", true}, {"kind-after-update=255", true}, {"kind-after-update=0", false},
        {"kind-after-update=256", false}, {"kind-after-update", false},
        {"quick-swap-after-write=0", true}, {"quick-swap-after-write=40", true},
        {"quick-swap-after-write", false}, {"quick-swap-after-write=-1", false},
        {"sequence-gap=20", true}, {"sequence-gap", false}, {"sequence-gap=-1", false},
        {"lead-moves-after-write=2500", true}, {"lead-moves-after-write", false},
        {"unplug-after-reads=2", true}, {"unplug-after-reads=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(IsSimFault(c.fault), c.known);
    }
}

TEST(SimFaults, EachActsOnTheBoxOrTheRunAndHasHelp) {
    std::set<std::string> names;
    const std::string help = SimFaultHelp();
    for (const SimFaultSpec& spec : SimFaultTable()) {
        SCOPED_TRACE(spec.name);
        // insert reports false for a name already in the set, so a duplicate row in the table
        // fails here.
        EXPECT_TRUE(names.insert(spec.name).second);
        // Exactly one way of applying it.
        EXPECT_EQ((spec.onBox != nullptr) + (spec.onRun != nullptr) + (spec.onBoxKinds != nullptr), 1);
        // A list of kinds needs its own kind of function, so the argument type and the function
        // that takes it must be set together.
        EXPECT_EQ(spec.onBoxKinds != nullptr, spec.arg == SimFaultArg::Kinds);
        EXPECT_NE(help.find(std::string("  ") + spec.name), std::string::npos);
        EXPECT_NE(help.find(spec.help), std::string::npos);
    }
}

// The two faults are applied to the same box in turn: the device count goes from 0 to 2, so the
// later one wins. ApplySimFault returns true for a known fault even when it does nothing to the
// box, and false for an unknown name.
TEST(SimFaults, BoxFaultsChangeTheBox) {
    ManualClock clock;
    Backend b = MakeBackend(clock, std::uint8_t{2});
    ASSERT_TRUE(ApplySimFault("no-box", *b.sim));
    EXPECT_EQ(b.hid->GetNumHidDevices(kLinkVendorId, kLinkProductId), 0u);
    ASSERT_TRUE(ApplySimFault("two-boxes", *b.sim));
    EXPECT_EQ(b.hid->GetNumHidDevices(kLinkVendorId, kLinkProductId), 2u);
    EXPECT_FALSE(ApplySimFault("melt", *b.sim));
    // A fault for the run leaves the box alone.
    ASSERT_TRUE(ApplySimFault("hold-at-block=1", *b.sim));
    EXPECT_EQ(b.hid->GetNumHidDevices(kLinkVendorId, kLinkProductId), 2u);
}

TEST(SimFaults, EscSequenceQueuesTheNextEscsOfTheKindsNamed) {
    ManualClock clock;
    Backend b = MakeBackend(clock, std::uint8_t{2});
    ASSERT_TRUE(ApplySimFault("esc-sequence=3,2", *b.sim));
    EXPECT_EQ(b.sim->EscsToCome(), 2);
    EXPECT_EQ(b.sim->EscState().config.kind, 2);  // the first stays until it was read
    // The list starts with a valid 3 but ends in an empty entry. It is refused as a whole, so the
    // queue stays at 2 instead of growing or being replaced.
    EXPECT_FALSE(ApplySimFault("esc-sequence=3,", *b.sim));
    EXPECT_EQ(b.sim->EscsToCome(), 2);
}

// The new kind is stored beside the current one, so applying the fault alone must not change what
// the box reports now.
TEST(SimFaults, KindAfterUpdateIsTheNewFirmwaresKind) {
    ManualClock clock;
    Backend b = MakeBackend(clock, std::uint8_t{5});
    ASSERT_TRUE(ApplySimFault("kind-after-update=2", *b.sim));
    EXPECT_EQ(b.sim->EscState().config.kindAfterUpdate, 2);
    EXPECT_EQ(b.sim->EscState().config.kind, 5);  // until an update completes
}

// The window carries out every fault but those that wait for a stop request
// or change the command's image file, and lists only those.
TEST(SimFaults, WindowTakesTheFaultsItCarriesOut) {
    const std::string help = SimFaultHelp(true);
    for (const SimFaultSpec& spec : SimFaultTable()) {
        SCOPED_TRACE(spec.name);
        // Gives each fault an argument its type accepts: none, an index and value pair, or 2,
        // which is valid both as a count and as a list of one kind.
        const std::string fault = std::string(spec.name) + (spec.arg == SimFaultArg::None        ? ""
                                                             : spec.arg == SimFaultArg::ByteClamp ? "=3:2"
                                                                                                  : "=2");
        // A row whose argument form is not covered above stops here, instead of failing the window
        // check for the wrong reason.
        ASSERT_TRUE(IsSimFault(fault));
        EXPECT_EQ(IsWindowSimFault(fault), !spec.cliOnly);
        EXPECT_EQ(help.find(std::string("  ") + spec.name) != std::string::npos, !spec.cliOnly);
    }
    // Both are refused, for different reasons: the first is a valid fault that only the command
    // line carries out, the second is in no table.
    EXPECT_FALSE(IsWindowSimFault("hold-at-block=2"));
    EXPECT_FALSE(IsWindowSimFault("melt"));
}

TEST(SimFaults, RunFaultsBecomeEffects) {
    // Faults that act on the box are passed over, so the effects keep their defaults. -1 means no
    // hold.
    const SimFaultEffects none = SimFaultEffectsOf({"no-box", "clamp-byte=3:2"});
    EXPECT_FALSE(none.silentAfterRead);
    EXPECT_EQ(none.holdAtBlock, -1);
    EXPECT_FALSE(none.holdAfterWrite);
    EXPECT_EQ(none.growImageBy, 0);

    // Repeated faults combine differently: the hold keeps 4 and ignores 9, while the image growth
    // adds up, 10 + 5 = 15. The malformed grow-image=x adds nothing and does not spoil the others.
    const SimFaultEffects all = SimFaultEffectsOf({"silent-after-read", "hold-at-block=4", "hold-at-block=9",
                                                   "hold-after-write", "grow-image=10", "grow-image=5",
                                                   "grow-image=x"});
    EXPECT_TRUE(all.silentAfterRead);
    EXPECT_EQ(all.holdAtBlock, 4);  // the first one named
    EXPECT_TRUE(all.holdAfterWrite);
    EXPECT_EQ(all.growImageBy, 15);
}

}  // namespace
}  // namespace quorvex
