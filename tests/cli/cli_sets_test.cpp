// Named sets and ESC after ESC, each command run as its own process against
// the simulated box; the trace (--trace) shows which parameter frames went out.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_process.h"

namespace quorvex::cli::testing {
namespace {

namespace fs = std::filesystem;

// Parameter frames (lead byte F2) the trace shows going out.
int ParamFramesSent(const std::string& trace) {
    int frames = 0;
    // Each search resumes one character past the last hit, so a trace with two outgoing F2 frames
    // gives 2 and one without gives 0. The arrow is part of the pattern because received frames
    // are traced with "<-" and must not count.
    for (std::size_t at = trace.find("-> F2 "); at != std::string::npos; at = trace.find("-> F2 ", at + 1))
        ++frames;
    return frames;
}

std::string SetsFolder(const CliProcess& p) { return p.Dir() + "/xdg/quorvex/sets"; }

// A car ESC with brake 1 kept in esc.json, saved as set "race".
void SaveRace(const CliProcess& p) {
    // ASSERT_ macros return from the function they stand in, so this helper has to be void, and a
    // failure here ends the helper but not the test that called it.
    ASSERT_EQ(p.Run({"--simulate", "2", "--sim-state", "{dir}/esc.json", "write", "brake=1"}).exitCode, 0);
    // The same state file is passed again so that save reads the ESC with brake 1; without it the
    // set would hold a fresh ESC's settings, and the tests that count frames for a fresh ESC would
    // see none.
    const ProcessResult saved = p.Run({"--simulate", "2", "--sim-state", "{dir}/esc.json", "save", "race"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    ASSERT_TRUE(fs::is_regular_file(SetsFolder(p) + "/race.json"));
}

// Follows one set through its whole life; the steps depend on each other, since each one works on
// the files the earlier ones left.
TEST(NamedSetsCli, SaveListApplyAndDelete) {
    CliProcess p;
    SaveRace(p);
    const ProcessResult list = p.Run({"sets"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_NE(list.out.find("race"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("kind 2 (car)"), std::string::npos) << list.out;
    // Compared as a whole, not searched: --names must print bare names, one to a line, with no
    // heading or kind.
    EXPECT_EQ(p.Run({"sets", "--names"}).out, "race\n");
    // Saving again needs --force.
    EXPECT_EQ(p.Run({"--simulate", "2", "save", "race"}).exitCode, 1);
    // Uses the state file again, so the replaced set still holds brake 1 for the apply below.
    EXPECT_EQ(p.Run({"--simulate", "2", "--sim-state", "{dir}/esc.json", "save", "--force", "race"}).exitCode, 0);

    // A fresh ESC of the set's kind gets it, checked by its read-back.
    const ProcessResult applied = p.Run({"--simulate", "2", "--sim-state", "{dir}/other.json", "--trace",
                                         "apply", "race"});
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_NE(applied.out.find("The ESC stored every parameter byte as sent."), std::string::npos);
    // other.json is new, so this ESC still has its default brake and differs from the set: one
    // frame carries all the parameters.
    EXPECT_EQ(ParamFramesSent(applied.err), 1);
    // The second run finds in other.json what the first one stored, so apply has nothing to change
    // and must send no parameter frame.
    const ProcessResult again = p.Run({"--simulate", "2", "--sim-state", "{dir}/other.json", "--trace",
                                       "apply", "race"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.out.find("already holds set 'race'"), std::string::npos) << again.out;
    EXPECT_EQ(ParamFramesSent(again.err), 0);

    const ProcessResult deleted = p.Run({"delete", "race"});
    EXPECT_EQ(deleted.exitCode, 0);
    EXPECT_FALSE(fs::exists(SetsFolder(p) + "/race.json"));
    // Deleting a set that is gone gives 1, while applying one that does not exist gives 2, as a
    // later test checks.
    EXPECT_EQ(p.Run({"delete", "race"}).exitCode, 1);
    EXPECT_NE(p.Run({"sets"}).out.find("No sets saved"), std::string::npos);
}

// The set comes from a kind 2 ESC and is applied to a kind 3 one. The frame count below backs up
// the message's claim that nothing was sent.
TEST(NamedSetsCli, ASetOfAnotherKindIsRefusedWithItsReason) {
    CliProcess p;
    SaveRace(p);
    const ProcessResult r = p.Run({"--simulate", "3", "--trace", "apply", "race"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Set 'race' is for ESC kind 2; the connected ESC is kind 3; nothing was sent."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ParamFramesSent(r.err), 0);
}

TEST(NamedSetsCli, NamesThatLeadElsewhereAreRefusedBeforeTheBox) {
    CliProcess p;
    // The names cover a step up out of the folder, a leading dot, a path separator and NUL, which
    // Windows reserves as a device name. The same check has to hold for save and for apply.
    for (const char* name : {"../escape", ".hidden", "a/b", "", "NUL"}) {
        // Adds the name to any failure message inside the loop, since the checks alone would not
        // tell which one failed.
        SCOPED_TRACE(name);
        const ProcessResult r = p.Run({"--simulate", "2", "save", name});
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_EQ(p.Run({"--simulate", "2", "apply", name}).exitCode, 2);
    }
    // From the sets folder, "../escape" would land one level up, at this path.
    EXPECT_FALSE(fs::exists(p.Dir() + "/xdg/quorvex/escape.json"));
    // A refused save must not even create the folder. This holds only because no valid set was
    // saved earlier in this test.
    EXPECT_FALSE(fs::exists(SetsFolder(p)));
    const ProcessResult missing = p.Run({"--simulate", "2", "apply", "missing"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("There is no set named 'missing'"), std::string::npos) << missing.err;
}

TEST(EachCli, ThreeEscsOneOfAnotherKindWritesTwoAndSkipsOne) {
    CliProcess p;
    SaveRace(p);
    // --simulate gives the first ESC and esc-sequence the kinds that follow it, so the run meets
    // kinds 2, 3 and 2.
    const ProcessResult r = p.Run({"--simulate", "2", "--trace", "--sim-fault", "esc-sequence=3,2",
                                   "apply", "race", "--each", "--count", "3"});
    // An ESC of another kind is skipped, not failed, so the exit code stays 0. It still takes a
    // number and counts towards --count 3.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ESC 1: written and checked\nESC 2: kind 3, left untouched\n"
                         "ESC 3: written and checked\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("3 ESCs: 2 written and checked, 0 already set, 1 of another kind left "
                         "untouched, 0 failed."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(ParamFramesSent(r.err), 2);
}

TEST(EachCli, AnEscThatHoldsTheSetIsCountedAndNotWritten) {
    CliProcess p;
    SaveRace(p);  // esc.json holds the set
    // The state file belongs to the first ESC only; the one from esc-sequence starts fresh and
    // therefore needs the write.
    const ProcessResult r = p.Run({"--simulate", "2", "--sim-state", "{dir}/esc.json", "--trace",
                                   "--sim-fault", "esc-sequence=2", "apply", "race", "--each", "--count", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ESC 1: already set\nESC 2: written and checked\n"), std::string::npos) << r.out;
    EXPECT_EQ(ParamFramesSent(r.err), 1);  // the second ESC's only
}

// Without --count there is no number to fall short of, so Ctrl-C is how the user says the row is
// done, and the exit code is 0.
TEST(EachCli, CtrlCBetweenEscsIsTheNormalEnd) {
    CliProcess p;
    SaveRace(p);
    ProcessSetup setup;
    // This text starts ESC 2's result line, so both ESCs are finished when the signal goes out.
    setup.signalWhen = "ESC 2: ";
    setup.signal = SIGINT;
    const ProcessResult r = p.RunWith({"--simulate", "2", "--sim-fault", "esc-sequence=2", "apply", "race",
                                       "--each"},
                                      setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("2 ESCs: 2 written and checked"), std::string::npos) << r.out;
}

TEST(EachCli, CtrlCDuringAWriteAwaitsItsReadBackAndEndsWith130) {
    CliProcess p;
    SaveRace(p);
    ProcessSetup setup;
    // The frame appears in the trace on standard error, so this trigger needs --trace among the
    // arguments.
    setup.signalWhen = "-> F2 ";  // the first ESC's write is out
    setup.signal = SIGINT;
    const ProcessResult r = p.RunWith({"--simulate", "2", "--trace", "--sim-fault", "hold-after-write",
                                       "--sim-fault", "esc-sequence=2", "apply", "race", "--each"},
                                      setup);
    ASSERT_FALSE(r.timedOut);
    // 130 is 128 plus SIGINT's number 2. Unlike a stop between ESCs, one that lands in a write is
    // reported as an interruption even though ESC 1 was completed.
    EXPECT_EQ(r.exitCode, 130) << r.out << r.err;
    EXPECT_NE(r.err.find("the ESC stored every parameter byte as sent"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("ESC 1: written and checked\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ESC 2:"), std::string::npos) << r.out;
}

// Ctrl-C while ESC 1's read-back is awaited; ESC 1 left the lead with its
// frame, and ESC 2 answers 2.5 s later, within the wait for the read-back.
TEST(EachCli, AStopDuringASilentReadBackWritesNoFurtherEsc) {
    CliProcess p;
    SaveRace(p);
    ProcessSetup setup;
    setup.signalWhen = "-> F2 ";
    setup.signal = SIGINT;
    const ProcessResult r = p.RunWith({"--simulate", "2", "--trace", "--sim-fault", "hold-after-write",
                                       "--sim-fault", "esc-sequence=2", "--sim-fault",
                                       "lead-moves-after-write=2500", "apply", "race", "--each"},
                                      setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 130) << r.out << r.err;
    // ESC 2 answers while ESC 1's read-back is awaited. A count of 2 would mean that the stop was
    // ignored; the message below must also not take ESC 2's answer for ESC 1's.
    EXPECT_EQ(ParamFramesSent(r.err), 1);
    EXPECT_NE(r.err.find("the ESC did not answer, so whether it stored them is not known"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("ESC 1: fell silent before the read-back"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ESC 2:"), std::string::npos) << r.out;
}

TEST(EachCli, AFailureGivesItsCodeAndTheNextEscIsStillWritten) {
    CliProcess p;
    SaveRace(p);
    // The first ESC keeps brake at 0 whatever it is sent.
    const ProcessResult r = p.Run({"--simulate", "2", "--sim-fault", "clamp-byte=3:0", "--sim-fault",
                                   "esc-sequence=2", "apply", "race", "--each", "--count", "2"});
    // The set asks for 1 at byte 3 and the ESC keeps 0, so the read-back differs and gives 6. ESC
    // 2's success must not turn that back into 0.
    EXPECT_EQ(r.exitCode, 6) << r.out << r.err;
    EXPECT_NE(r.out.find("ESC 1: written, but it did not store every byte as sent\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("ESC 2: written and checked\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(first: ESC 1)"), std::string::npos) << r.out;
}

// ESC 2 leaves the lead as soon as it took its frame; ESC 3 answers 2.5 s
// after it, while the read-back is asked for.
TEST(EachCli, AnEscSilentAfterItsWriteExitsWith5AndTheNextIsAnEscOfItsOwn) {
    CliProcess p;
    SaveRace(p);  // esc.json holds the set: ESC 1 needs no write
    // The sequence adds two ESCs to the one from the state file, three in all, which is what
    // --count asks for.
    const ProcessResult r = p.Run({"--simulate", "2", "--sim-state", "{dir}/esc.json", "--trace",
                                   "--sim-fault", "esc-sequence=2,2", "--sim-fault",
                                   "lead-moves-after-write=2500", "apply", "race", "--each", "--count", "3"});
    ASSERT_FALSE(r.timedOut);
    // 5 stands for an ESC that stopped answering, as opposed to 6 for one whose read-back differs.
    EXPECT_EQ(r.exitCode, 5) << r.out << r.err;
    EXPECT_NE(r.out.find("ESC 1: already set\n"
                         "ESC 2: fell silent before the read-back; run read to see what it holds\n"
                         "ESC 3: written and checked\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("3 ESCs: 1 written and checked, 1 already set, 0 of another kind left "
                         "untouched, 1 failed (first: ESC 2)."),
              std::string::npos)
        << r.out;
    // One frame each for ESC 2 and ESC 3. A third would mean that ESC 1 was written needlessly or
    // that a silent ESC was sent its frame again.
    EXPECT_EQ(ParamFramesSent(r.err), 2);
}

// The gap is too short for the lead to be noticed as empty, so only the settings can show the
// change: ESC 1 holds the set after its write, while ESC 2 arrives with its defaults.
TEST(EachCli, ALeadMovedQuickerThanGoneIsCountedAndWritten) {
    CliProcess p;
    SaveRace(p);
    const ProcessResult r = p.Run({"--simulate", "2", "--trace", "--sim-fault", "esc-sequence=2",
                                   "--sim-fault", "sequence-gap=20", "apply", "race", "--each", "--count", "2"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ESC 1: written and checked\nESC 2: written and checked\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(ParamFramesSent(r.err), 2);
}

// The next ESC holds exactly what the first one does, and comes within 0.6 s.
TEST(EachCli, AnEscThatCannotBeToldFromTheLastIsNamedAndNotCounted) {
    CliProcess p;
    // The set equals a fresh ESC's settings, so ESC 1 needs no write and ESC 2 looks just like it,
    // leaving nothing to tell them apart by.
    ASSERT_EQ(p.Run({"--simulate", "2", "save", "plain"}).exitCode, 0);  // a fresh ESC's set
    ProcessSetup setup;
    // These words end the notice about the repeated answer. Without --count the run would go on
    // waiting, so the signal is what ends it.
    setup.signalWhen = "plug it in again.";
    setup.signal = SIGINT;
    const ProcessResult r = p.RunWith({"--simulate", "2", "--sim-fault", "esc-sequence=2", "--sim-fault",
                                       "sequence-gap=20", "apply", "plain", "--each"},
                                      setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ESC 1: already set\n"
                         "ESC 1 answered again with the same settings, so it is "
                         "taken for the same ESC; if it is another one, unplug it for 2 s and plug it in "
                         "again.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1 ESC: 0 written and checked, 1 already set"), std::string::npos) << r.out;
}

// The exit code is 128 plus the signal number: 2 for SIGINT gives 130, 15 for SIGTERM gives 143.
// The unnamed namespace keeps this type apart from the StopCase with other fields in another test
// file.
struct StopCase {
    int signal;
    int exitCode;
};

class EachStopBeforeTheCount : public ::testing::TestWithParam<StopCase> {};

// With --count a stop before the last ESC leaves the job unfinished, so the signal's code is
// returned even though both ESCs handled so far succeeded.
TEST_P(EachStopBeforeTheCount, ExitsWithTheSignalsCode) {
    CliProcess p;
    SaveRace(p);
    ProcessSetup setup;
    setup.signalWhen = "ESC 2: ";
    setup.signal = GetParam().signal;
    // The simulation supplies two ESCs and four are asked for, so the run is still waiting for a
    // third when the signal arrives.
    const ProcessResult r = p.RunWith({"--simulate", "2", "--sim-fault", "esc-sequence=2", "apply", "race",
                                       "--each", "--count", "4"},
                                      setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, GetParam().exitCode) << r.out << r.err;
    EXPECT_NE(r.out.find("2 ESCs: 2 written and checked"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Stopped after 2 of the 4 ESCs asked for."), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, EachStopBeforeTheCount,
                         ::testing::Values(StopCase{SIGINT, 130}, StopCase{SIGTERM, 143}));

// Ctrl-C alone would end this run with 0, but ESC 1 did not store its bytes, and that failure's 6
// has to win.
TEST(EachCli, CtrlCAfterAFailureWithoutACountGivesTheFailuresCode) {
    CliProcess p;
    SaveRace(p);
    ProcessSetup setup;
    setup.signalWhen = "ESC 2: ";
    setup.signal = SIGINT;
    const ProcessResult r = p.RunWith({"--simulate", "2", "--sim-fault", "clamp-byte=3:0", "--sim-fault",
                                       "esc-sequence=2", "apply", "race", "--each"},
                                      setup);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 6) << r.out << r.err;
    EXPECT_NE(r.out.find("(first: ESC 1)"), std::string::npos) << r.out;
}

// The parameter says whether --count is given, which decides if Ctrl-C during the wait is a normal
// end or a stop before the goal.
class EachUnplugged : public ::testing::TestWithParam<bool> {};

// The box is pulled out after the first ESC's read-back and not put back.
TEST_P(EachUnplugged, SaysSoWaitsAndCtrlCEndsWithTheCountSoFar) {
    const bool withCount = GetParam();
    CliProcess p;
    SaveRace(p);
    ProcessSetup setup;
    setup.signalWhen = "waiting for it to be plugged in again";
    setup.signal = SIGINT;
    // The first read fetches ESC 1's settings and the second is the read-back after its write, so
    // the box vanishes once ESC 1 is complete.
    std::vector<std::string> args = {"--simulate", "2", "--sim-fault", "esc-sequence=2", "--sim-fault",
                                     "unplug-after-reads=2", "apply", "race", "--each"};
    if (withCount) args.insert(args.end(), {"--count", "2"});
    const ProcessResult r = p.RunWith(args, setup);
    ASSERT_FALSE(r.timedOut);
    // One ESC is done: with --count 2 that is one short, hence 130; without a count it is a normal
    // end, hence 0.
    EXPECT_EQ(r.exitCode, withCount ? 130 : 0) << r.out << r.err;
    EXPECT_NE(r.out.find("ESC 1: written and checked\n"
                         "The link box was unplugged; waiting for it to be plugged in again (Ctrl-C ends).\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1 ESC: 1 written and checked"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(CountOrNot, EachUnplugged, ::testing::Bool());

// Plugged in again 3 s later with ESC 1 still behind it; ESC 2 follows.
TEST(EachCli, ABoxPluggedInAgainGoesOnWithTheNextEsc) {
    CliProcess p;
    SaveRace(p);
    // No signal is needed here: the box returns after 3000 ms, ESC 2 follows, and --count 2 ends
    // the run.
    const ProcessResult r = p.Run({"--simulate", "2", "--trace", "--sim-fault", "esc-sequence=2", "--sim-fault",
                                   "unplug-after-reads=2", "--sim-fault", "replug-after=3000", "apply", "race",
                                   "--each", "--count", "2"});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The whole sequence is matched as one string, so the order counts too. ESC 1 is met a second
    // time after the replug and must keep its number instead of becoming ESC 2.
    EXPECT_NE(r.out.find("ESC 1: written and checked\n"
                         "The link box was unplugged; waiting for it to be plugged in again (Ctrl-C ends).\n"
                         "The link box is back; waiting for the next ESC.\n"
                         "ESC 1 answered again with the same settings, so it is taken for the same ESC; "
                         "if it is another one, unplug it for 2 s and plug it in again.\n"
                         "ESC 2: written and checked\n"),
              std::string::npos)
        << r.out;
    // One frame for each ESC; a third would mean that ESC 1 was written again when the box came
    // back.
    EXPECT_EQ(ParamFramesSent(r.err), 2);
}

TEST(EachCli, WriteFromADocumentToEachEsc) {
    CliProcess p;
    SaveRace(p);
    // A saved set is itself a document that write --from accepts, so a copy outside the sets
    // folder serves as input.
    fs::copy_file(SetsFolder(p) + "/race.json", p.Dir() + "/race.json");
    const ProcessResult r = p.Run({"--simulate", "2", "--trace", "--sim-fault", "esc-sequence=2", "write",
                                   "--from", "{dir}/race.json", "--each", "--count", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(ParamFramesSent(r.err), 2);
    // --each works here only with a document on its own: a single assignment is refused as a usage
    // error, and so is a document combined with one, as the next check shows.
    EXPECT_EQ(p.Run({"--simulate", "2", "write", "brake=1", "--each"}).exitCode, 2);
    EXPECT_EQ(p.Run({"--simulate", "2", "write", "--from", "{dir}/race.json", "brake=2", "--each"}).exitCode, 2);
}

}  // namespace
}  // namespace quorvex::cli::testing
